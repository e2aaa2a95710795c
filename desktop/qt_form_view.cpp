// The Qt window of a form: widgets from the form's controls, placed by dialog units.
#include "desktop/qt_form_view.h"

#include <QAbstractListModel>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollArea>
#include <QStyleOptionFocusRect>
#include <QStylePainter>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

#include "common/product.h"
#include "desktop/chart_view.h"
#include "desktop/desktop_launch.h"
#include "desktop/desktop_programs.h"
#include "desktop/help_browser.h"
#include "desktop/painter_canvas.h"
#include "desktop/table_export_qt.h"
#include "forms/accessible_name.h"
#include "forms/figure_display.h"
#include "forms/help_pane.h"
#include "forms/input_check.h"
#include "forms/reading_order.h"
#include "forms/shared_settings.h"

namespace fa3 {
namespace {

// Form texts are UTF-8 in std::string while the widgets hold QString; both helpers convert as
// UTF-8, so umlauts survive the way there and back.
QString Q(const std::string& s) { return QString::fromStdString(s); }
std::string S(const QString& s) { return s.toStdString(); }

// Rows of a list one line high clip what rises above the font's ascent: the
// dots of capital umlauts ("LÖSUNG") vanish. Each row gets that room, plus a
// pixel of air above and below.
class RoomyRowsDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  // The top of the tight rectangle is negative above the baseline, so its negation is the height
  // the umlauts need. With an ascent of 12, a descent of 3 and dots reaching to 14, the row needs
  // 14 + 3 + 2 = 19 pixels. The larger of that and the style's own height wins, so a row can grow
  // here but not shrink.
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    const QFontMetrics metrics(option.font);
    const QRect glyphs = metrics.tightBoundingRect(QStringLiteral("ÄÖÜÅÂ"));
    const int needed = std::max(-glyphs.top(), metrics.ascent()) + metrics.descent() + 2;
    size.setHeight(std::max(size.height(), needed));
    return size;
  }
};

// The long log of an analysis: a model, so a million lines stay cheap.
class LinesModel : public QAbstractListModel {
 public:
  using QAbstractListModel::QAbstractListModel;
  // The list is flat: a valid parent is one of its rows and has no children, hence 0.
  int rowCount(const QModelIndex& parent = {}) const override {
    return parent.isValid() ? 0 : static_cast<int>(lines_.size());
  }
  QVariant data(const QModelIndex& index, int role) const override {
    // The row is checked against the present count before it indexes the vector, where a row past
    // the end would be undefined behaviour.
    if (!index.isValid() || index.row() >= rowCount()) return {};
    const std::string& line = lines_[static_cast<size_t>(index.row())];
    // Tabs are expanded when a row is asked for; lines_ keeps the raw text, which Lines() hands
    // back unchanged.
    if (role == Qt::DisplayRole) return Expanded(line);
    // A reader hears the words, not the blanks that place them.
    if (role == Qt::AccessibleTextRole) return Q(line).simplified();
    return {};
  }
  // Blank lines space the log out; the cursor and a reader pass over them.
  Qt::ItemFlags flags(const QModelIndex& index) const override {
    if (!index.isValid() || index.row() >= rowCount()) return Qt::NoItemFlags;
    const std::string& line = lines_[static_cast<size_t>(index.row())];
    // The search also finds nothing in an empty line, so "" and one of blanks and tabs are both
    // neither enabled nor selectable.
    if (line.find_first_not_of(" \t") == std::string::npos) return Qt::NoItemFlags;
    return QAbstractListModel::flags(index);
  }
  void Set(std::vector<std::string> lines) {
    // The reset makes an attached view drop its current row, so FormView::Selection gives -1 after
    // new entries until a row is chosen again.
    beginResetModel();
    lines_ = std::move(lines);
    endResetModel();
  }
  void Add(const std::string& line) {
    // The count before the insertion is the new line's row, 0 for the first. The view must be told
    // of the row before the vector grows, so the order of the next lines matters.
    const int row = rowCount();
    beginInsertRows({}, row, row);
    lines_.push_back(line);
    endInsertRows();
  }
  const std::vector<std::string>& Lines() const { return lines_; }

 private:
  // Tab stops every eight columns.
  static QString Expanded(const std::string& line) {
    const QString text = Q(line);
    if (!text.contains(QLatin1Char('\t'))) return text;
    QString out;
    for (const QChar c : text) {
      if (c == QLatin1Char('\t')) {
        // At least one blank is added, then more up to the next multiple of eight. "ab\tc" gets
        // six blanks and puts c at column 8; a tab that already stands at column 8 leads on to 16.
        do out += QLatin1Char(' ');
        while (out.size() % 8 != 0);
      } else {
        out += c;
      }
    }
    return out;
  }
  std::vector<std::string> lines_;
};

// A control that paints itself through the report canvas.
class PaintedControl : public QWidget {
 public:
  PaintedControl(QWidget* parent, std::function<void(Canvas&)> painter)
      : QWidget(parent), painter_(std::move(painter)) {}
  // update() only queues a paint event, so several new painters in a row can end in one repaint.
  void SetPainter(std::function<void(Canvas&)> painter) {
    painter_ = std::move(painter);
    update();
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    // Calling an empty std::function would throw, so a control without a painter stays blank.
    if (!painter_) return;
    QPainter p(this);
    p.setClipRect(rect());
    // The canvas keeps a reference to p, so p has to be declared first and outlive it.
    PainterCanvas canvas(p);
    painter_(canvas);
  }

 private:
  std::function<void(Canvas&)> painter_;
};

// A flat button draws no frame, so it marks its focus itself.
class FlatButton : public QPushButton {
 public:
  using QPushButton::QPushButton;

 protected:
  void paintEvent(QPaintEvent* event) override {
    // The button paints first, since it would otherwise cover the focus frame. The frame is set in
    // by one pixel on each side to stay inside the button.
    QPushButton::paintEvent(event);
    if (!hasFocus()) return;
    QStylePainter painter(this);
    QStyleOptionFocusRect option;
    option.initFrom(this);
    option.rect = rect().adjusted(1, 1, -1, -1);
    option.backgroundColor = palette().color(QPalette::Button);
    painter.drawPrimitive(QStyle::PE_FrameFocusRect, option);
  }
};

// A caption breaks into lines where the control's width ends.
QString Wrapped(const QString& text, const QFontMetrics& metrics, int width) {
  // Words fill a line until the next one no longer fits. At a width of 100, with words 60, 50 and
  // 30 wide and a blank of 5, the first stands alone (60 + 5 + 50 = 115) and the other two share a
  // line (85). Runs of blanks shrink to one.
  QStringList lines;
  QString line;
  for (const QString& word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
    const QString longer = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
    // A word wider than the whole width gets a line of its own and is not split. Without the test
    // for an empty line, such a word at the start would put an empty line before it.
    if (!line.isEmpty() && metrics.horizontalAdvance(longer) > width) {
      lines << line;
      line = word;
    } else {
      line = longer;
    }
  }
  if (!line.isEmpty()) lines << line;
  return lines.join(QLatin1Char('\n'));
}

// A read-only text wider than its field shows the part before its explanation in
// brackets; the whole text is then the field's tooltip.
void ShowFitting(QLineEdit* field, const QString& text) {
  // The room is measured from the field's present width, so the field must have been placed
  // before. A framed field 120 wide with a frame of 2 leaves 120 - 4 - 4 = 112 pixels for the
  // text.
  const int frame = field->hasFrame() ? field->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, field) : 0;
  const int room = field->width() - 2 * frame - 4;
  const QFontMetrics metrics(field->font());
  const bool fits = metrics.horizontalAdvance(text) <= room;
  // "12,5 (effektiv)" is cut at position 4 and shows "12,5". A bracket at the very beginning does
  // not count, as nothing would be left to show, and a field open for typing is not cut at all.
  const qsizetype explanation = text.indexOf(QStringLiteral(" ("));
  field->setText(!fits && field->isReadOnly() && explanation > 0 ? text.left(explanation) : text);
  field->setToolTip(fits ? QString() : text);
  // Text() reads this property, so the form's logic gets the whole text of a read-only field even
  // when the display is shortened.
  field->setProperty("fa3FullText", text);
}

// A caption that a small window or a large font cuts is read in full as the
// button's tooltip.
void ShowCaptionFitting(QPushButton* button, const std::string& caption) {
  // The widest line of a caption with several lines decides, with the button's margin on both
  // sides: 90 pixels of text and a margin of 4 need 98. A caption that fits clears the tooltip
  // left from an earlier one.
  const QString plain = Q(PlainCaption(caption));
  const QFontMetrics metrics(button->font());
  int widest = 0;
  for (const QString& line : plain.split(QLatin1Char('\n'))) widest = std::max(widest, metrics.horizontalAdvance(line));
  const int margin = button->style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, button);
  button->setToolTip(widest + 2 * margin > button->width() ? plain : QString());
}

QMessageBox::Icon ToQt(MessageIcon icon) {
  switch (icon) {
    case MessageIcon::Exclamation:
      return QMessageBox::Warning;
    case MessageIcon::Information:
      return QMessageBox::Information;
    case MessageIcon::Question:
      return QMessageBox::Question;
    case MessageIcon::Stop:
      return QMessageBox::Critical;
  }
  // The switch names its cases without a default, so this line serves a value outside them.
  return QMessageBox::Warning;
}

// "FinaroEZ Vorlage *.xls" -> "FinaroEZ Vorlage (*.xls)"
QString QtFilter(const std::string& filter) {
  // An empty filter offers all files. One that already has a bracket is taken to be in Qt's form
  // and passes unchanged.
  const QString f = Q(filter);
  if (f.isEmpty()) return QStringLiteral("Alle Dateien (*)");
  if (f.contains(QLatin1Char('('))) return f;
  QStringList patterns;
  // A pattern runs from its star to the next blank or semicolon. "Tabellen *.xls;*.csv" yields
  // "*.xls" and "*.csv" and becomes "Tabellen *.xls;*.csv (*.xls *.csv)". A filter without a star
  // is returned as it is.
  const QRegularExpression glob(QStringLiteral("\\*\\.?[^\\s;]*"));
  for (auto it = glob.globalMatch(f); it.hasNext();) patterns << it.next().captured();
  return patterns.isEmpty() ? f : f + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
}

// "Zins && &Tilgung" as rich text: "Zins &amp; <u>T</u>ilgung".
QString UnderlinedCaption(const QString& caption) {
  QString out;
  for (qsizetype i = 0; i < caption.size(); ++i) {
    // The mark and the character after it are taken together, which is why i moves on inside the
    // branch. An "&" at the very end marks nothing; it goes through the other branch and appears
    // as an escaped "&".
    if (caption[i] == QLatin1Char('&') && i + 1 < caption.size()) {
      ++i;
      out += caption[i] == QLatin1Char('&') ? QStringLiteral("&amp;")
                                            : QStringLiteral("<u>") + QString(caption[i]).toHtmlEscaped() + "</u>";
    } else {
      out += QString(caption[i]).toHtmlEscaped();
    }
  }
  return out;
}

bool TakesTabFocus(const QWidget* w) {
  // isHidden is asked rather than isVisible: before the window is shown its controls are not
  // visible, yet they are not hidden either, and the access keys are bound at that time.
  return w && (w->focusPolicy() & Qt::TabFocus) && w->isEnabled() && !w->isHidden();
}

// What a user types into or chooses from, as opposed to results and buttons.
bool IsInput(const QWidget* w) {
  // A null widget passes through every cast as null and ends as no input. Lists and grids count as
  // inputs through their common base, even where their cells cannot be edited.
  if (auto* e = qobject_cast<const QLineEdit*>(w)) return !e->isReadOnly();
  if (auto* e = qobject_cast<const QPlainTextEdit*>(w)) return !e->isReadOnly();
  return qobject_cast<const QComboBox*>(w) || qobject_cast<const QAbstractItemView*>(w) ||
         qobject_cast<const QCheckBox*>(w);
}

// The plain caption of a label, also when it is shown as rich text.
QString Caption(const QLabel* label) {
  // BindAccessKey stores the original caption in this property when it turns the label into rich
  // text; without the property the label's text is the caption itself.
  const QVariant caption = label->property("fa3Caption");
  return caption.isValid() ? caption.toString() : label->text();
}

// A label's buddy is the next control in tab order within `root` (no wrap-around).
void BindAccessKey(QLabel* label, QWidget* root) {
  // A label that Build has already tied to its control, or one without an access letter, is left
  // alone.
  if (label->buddy() || !Caption(label).contains(QLatin1Char('&'))) return;
  QWidget* next = label->nextInFocusChain();
  // The focus chain is a ring through the whole window. Reaching the label again or the window,
  // where the chain begins, means that nothing suitable follows; the ancestor test passes over
  // widgets outside the form.
  while (next && next != label && next != label->window() && !(root->isAncestorOf(next) && TakesTabFocus(next)))
    next = next->nextInFocusChain();
  if (next && next != label && next != label->window()) {
    label->setBuddy(next);
    return;
  }
  // Nothing to move to: the letter is still underlined, never shown with its "&".
  const QString caption = label->text();
  // The caption was copied beforehand because setText replaces it with markup. The copy in the
  // property is what Caption() and a later SetCaption rely on.
  label->setTextFormat(Qt::RichText);
  label->setText(UnderlinedCaption(caption));
  label->setProperty("fa3Caption", caption);
}

void SetCaption(QLabel* label, const QString& caption) {
  // The stored caption must go first. Caption() prefers it to the label's text, so BindAccessKey
  // would otherwise look for the "&" in the old caption and underline that one again.
  if (label->property("fa3Caption").isValid()) {
    label->setProperty("fa3Caption", QVariant());
    label->setTextFormat(Qt::AutoText);
  }
  label->setText(caption);
  if (QWidget* root = label->parentWidget()) BindAccessKey(label, root);
}

}  // namespace

void BindAccessKeys(QWidget* root) {
  // The search for a buddy follows the focus chain, so the tab order has to be settled before this
  // runs.
  for (QLabel* label : root->findChildren<QLabel*>()) BindAccessKey(label, root);
}

QStringList DataFolders() {
  // The macro must be a string literal, as it is joined to the "/" at compile time. cleanPath then
  // folds any ".." steps between the program's folder and the data.
  return {QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/" FA3_DATA_FROM_PROGRAM))};
}

QUrl ResolvePage(const std::string& location) {
  // The tries go from exact to loose: a full URL, a file at the given place, the program's data
  // folders, the built-in resources, and finally the location as given. The first hit ends the
  // search.
  const QString loc = Q(location);
  if (loc.startsWith(QStringLiteral("http://")) || loc.startsWith(QStringLiteral("https://")) ||
      loc.startsWith(QStringLiteral("qrc:")) || loc.startsWith(QStringLiteral("file:")))
    return QUrl(loc);
  if (QFileInfo(loc).isFile()) return QUrl::fromLocalFile(QFileInfo(loc).absoluteFilePath());
  // The stored program folder does not hold the page: use the program's own copy.
  const QStringList parts = QDir::fromNativeSeparators(loc).split(QLatin1Char('/'), Qt::SkipEmptyParts);
  // The last folder and the file name are kept and the rest is dropped: "/alt/hilfe/zins.htm" is
  // looked up as "hilfe/zins.htm". A bare file name has no folder to keep and skips this search.
  if (parts.size() >= 2) {
    const QString relative = parts[parts.size() - 2] + QLatin1Char('/') + parts.back();
    for (const QString& folder : DataFolders()) {
      const QFileInfo candidate(folder + QLatin1Char('/') + relative);
      if (candidate.isFile()) return QUrl::fromLocalFile(candidate.absoluteFilePath());
    }
    // One resource has two spellings here: the file classes find it under ":/res/", while a URL
    // needs "qrc:/res/".
    if (QFileInfo::exists(QStringLiteral(":/res/") + relative)) return QUrl(QStringLiteral("qrc:/res/") + relative);
  }
  // Nothing was found, so the result names a file that does not exist where it was looked for;
  // callers get a URL in any case, not an empty one.
  return QUrl::fromLocalFile(loc);
}

bool RenderJob(QPrinter& printer, const PrintJob& job) {
  QPainter painter;
  // If the painter cannot start on the printer, no page is drawn and the caller reports the
  // failure.
  if (!painter.begin(&printer)) return false;
  // Device pixels with the origin at the printable area's corner, as the report expects.
  const QRect area = printer.pageRect(QPrinter::DevicePixel).toRect();
  // The same width and height go to the page count and to each page, so both break the content
  // alike. A count of 0 is raised to 1, and drawPage still runs once for page 0.
  const int w = area.width(), h = area.height();
  const int count = std::max(job.pageCount(w, h), 1);
  for (int page = 0; page < count; ++page) {
    // The printer starts on its first page by itself; a new page before page 0 would put out an
    // empty sheet.
    if (page > 0) printer.newPage();
    // The state is saved and restored around each page so that a font or colour set on one does
    // not carry over to the next.
    painter.save();
    PainterCanvas canvas(painter);
    job.drawPage(canvas, page, w, h);
    painter.restore();
  }
  return painter.end();
}

QPrinter& SharedPrinter() {
  // The printer is created at the first call, when the application object must already exist, and
  // is then shared. Choices made in a print dialog therefore last to the next job, and Print sets
  // back what must not.
  static QPrinter printer(QPrinter::HighResolution);
  return printer;
}

// The standard buttons must be in the box before this call. button() gives null for those it
// lacks, so one table serves boxes with any choice of them.
void GermanButtons(QMessageBox& box) {
  const std::pair<QMessageBox::StandardButton, const char*> captions[] = {{QMessageBox::Yes, "&Ja"},
                                                                          {QMessageBox::No, "&Nein"},
                                                                          {QMessageBox::Cancel, "Abbrechen"},
                                                                          {QMessageBox::Ok, "OK"}};
  for (const auto& [button, caption] : captions)
    if (QAbstractButton* b = box.button(button)) b->setText(QString::fromUtf8(caption));
}

QSize FittingSize(QSize wanted, const QWidget* near) {
  const QScreen* screen = near ? near->screen() : QGuiApplication::primaryScreen();
  // Without a screen to measure, the wanted size is returned unchanged.
  if (!screen) return wanted;
  // Room for the title bar and frame that the window manager adds.
  const QSize room = screen->availableGeometry().size() - QSize(16, 48);
  // On an available area of 1920 x 1040 the room is 1904 x 992, so a wish for 2000 x 800 becomes
  // 1904 x 800. The lower bound of 200 x 150 applies to the room, not to the wish: a smaller wish
  // stays small.
  return wanted.boundedTo(room.expandedTo(QSize(200, 150)));
}

int RunModalForm(std::unique_ptr<FormLogic> logic, CalcDocument* doc, SettingsStore& store, QWidget* parent) {
  QDialog dialog(parent);
  // The title has to be read before logic is moved into the view on the next line.
  dialog.setWindowTitle(Q(logic->Table().title));
  auto* view = new FormView(std::move(logic), doc, store, &dialog, &dialog);
  // The form scrolls where it is larger than the screen allows.
  auto* scroll = new QScrollArea(&dialog);
  // The scroll area becomes the view's parent and owner. As it may resize the view, a larger
  // window hands its extra room to Layout, while the view's minimum size makes a smaller one
  // scroll.
  scroll->setWidget(view);
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setFocusPolicy(Qt::NoFocus);  // a frame, not a stop between the buttons
  auto* layout = new QVBoxLayout(&dialog);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(scroll);
  // A window with a grid has a menu to take it away.
  for (const ControlSpec& c : view->Table().controls)
    if (auto* grid = qobject_cast<QTableWidget*>(view->Control(c.id))) {
      // The first grid in the table gets the menu; the loop ends there, so further grids have no
      // menu of their own.
      AddTableMenu(layout, grid, view->Table().title);
      break;
    }
  // The menu bar takes its height from the layout, so it is added to the form's size; otherwise
  // the form would open that much too low and have to scroll.
  const int menu = layout->menuBar() ? layout->menuBar()->sizeHint().height() : 0;
  dialog.resize(FittingSize(view->BaseSize() + QSize(0, menu), parent));
  bool ended = false;
  // The logic may close the dialog while it opens, which raises this signal before exec(). The
  // connection must therefore stand before Open(); calling exec() afterwards would show a dialog
  // that has already given its answer.
  QObject::connect(&dialog, &QDialog::finished, &dialog, [&ended] { ended = true; });
  view->Open();
  return ended ? dialog.result() : dialog.exec();
}

FormView::FormView(std::unique_ptr<FormLogic> logic, CalcDocument* doc, SettingsStore& store, QWidget* parent,
                   QDialog* dialog)
    : QWidget(parent), logic_(std::move(logic)), doc_(doc), store_(store), dialog_(dialog) {
  // Dialog base units of this font. Unlike Windows, the average width is not
  // rounded to whole pixels: the desktop's fonts run wider than the forms were
  // drawn for, and the lost fraction would clip captions.
  const QFontMetricsF fm(font());
  const double cx = fm.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
  // The width runs over 52 letters: 390 pixels give 7.5 per letter. The floor of 1 keeps the
  // controls from collapsing if a font reports no width.
  baseX_ = std::max(cx / 52.0, 1.0);
  baseY_ = std::max(fm.height(), 1.0);
  // Build converts the table's units with baseX_ and baseY_, so both have to be set before it.
  Build();
}

FormView::~FormView() {
  if (waitDepth_ > 0) QApplication::restoreOverrideCursor();
}

const FormSpec& FormView::Table() const { return logic_->Table(); }

// A unit is a quarter of the base width across and an eighth of the base height down. With bases
// of 7.5 and 16, an x of 10 gives 18.75, rounded to 19, and a height of 14 gives 28. Position and
// extent are rounded separately.
QRect FormView::ToPixels(const DialogRect& r) const {
  auto mx = [this](int v) { return static_cast<int>(std::lround(v * baseX_ / 4)); };
  auto my = [this](int v) { return static_cast<int>(std::lround(v * baseY_ / 8)); };
  return QRect(mx(r.x), my(r.y), mx(r.width), my(r.height));
}

// Works in a fixed order: widgets and labels from the table, then the list sorted for reading, the
// tab order from that list, the access keys from the tab order, and the geometry last. Each step
// uses the result of the one before.
void FormView::Build() {
  const FormSpec& table = Table();
  base_ = ToPixels({0, 0, table.width, table.height}).size();
  setMinimumSize(base_);

  for (const ControlSpec& c : table.controls) {
    QWidget* w = nullptr;
    const bool multi = (c.flags & kMultiLine) != 0;
    const bool right = (c.flags & kRightAligned) != 0;
    switch (c.kind) {
      case ControlKind::Edit:
      case ControlKind::Static:
      case ControlKind::Result: {
        // Static texts and results are read-only whatever their flags say; an Edit is so only with
        // the flag.
        const bool readOnly = c.kind != ControlKind::Edit || (c.flags & kReadOnly);
        const bool framed = c.kind != ControlKind::Static || (c.flags & kBorder);
        if (multi) {
          auto* e = new QPlainTextEdit(this);
          e->setReadOnly(readOnly);
          // Tab would otherwise be typed into the text, and the keyboard could not leave the field
          // that way.
          e->setTabChangesFocus(true);
          e->setVerticalScrollBarPolicy((c.flags & kVScroll) ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
          if (!framed) e->setFrameShape(QFrame::NoFrame);
          // textChanged also fires when the program sets the text, so settingText_ keeps SetText
          // from coming back as typing. The single-line fields below use textEdited, which the
          // user's typing alone raises, and need no such check.
          if (c.kind == ControlKind::Edit)
            connect(e, &QPlainTextEdit::textChanged, this, [this, id = c.id] {
              if (!settingText_) TextEdited(id);
            });
          w = e;
        } else if (c.kind == ControlKind::Static && c.label.empty() && (c.flags & kBorder) && !(c.flags & kReadOnly)) {
          auto* f = new QFrame(this);  // a frame around other controls
          f->setFrameShape(QFrame::Box);
          w = f;
        } else {
          auto* e = new QLineEdit(this);
          e->setReadOnly(readOnly);
          e->setFrame(framed);
          if (right) e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
          // The handler keeps a pointer to the control's entry in the table, as placed_ does, so
          // the table's controls must stay where they are while the form lives.
          if (c.kind == ControlKind::Edit && (c.flags & kDigitsOnly))
            connect(e, &QLineEdit::textEdited, this,
                    [this, e, c = &c](const QString& now) { DigitsEdited(*c, e, now); });
          else if (c.kind == ControlKind::Edit)
            connect(e, &QLineEdit::textEdited, this, [this, id = c.id] { TextEdited(id); });
          w = e;
        }
        break;
      }
      case ControlKind::Button: {
        auto* b = (c.flags & kFlat) ? new FlatButton(Q(c.label), this) : new QPushButton(Q(c.label), this);
        b->setFlat((c.flags & kFlat) != 0);
        // In a dialog, Enter presses the focused button through Qt itself. Elsewhere a button that
        // is not the default passes Enter on, and it arrives in keyPressEvent.
        b->setAutoDefault(dialog_ != nullptr);
        b->setDefault((c.flags & kDefaultButton) != 0);
        connect(b, &QPushButton::clicked, this, [this, id = c.id] { Press(id); });
        w = b;
        break;
      }
      case ControlKind::CheckBox:
        // Ticking the box calls nothing in the logic; the state is there to be read through
        // IsChecked.
        w = new QCheckBox(Q(c.label), this);
        break;
      case ControlKind::DropList: {
        auto* box = new QComboBox(this);
        // activated comes from the user's choice and not from setCurrentIndex, so no check for
        // program changes is needed here.
        connect(box, &QComboBox::activated, this, [this, id = c.id] { Selected(id); });
        if (c.flags & kTypedText) {
          box->setEditable(true);
          // Without this policy Enter would add the typed text to the list's entries.
          box->setInsertPolicy(QComboBox::NoInsert);
          connect(box, &QComboBox::editTextChanged, this, [this, id = c.id] {
            if (!settingText_) TextEdited(id);
          });
        }
        w = box;
        break;
      }
      case ControlKind::ListBox: {
        auto* list = new QListView(this);
        // Entries, SetEntries and AddEntry cast a list view's model to LinesModel unchecked, so a
        // list box must not be given another kind of model.
        auto* model = new LinesModel(list);
        list->setModel(model);
        // The view measures one row and takes its height for all, which keeps a very long log
        // quick to lay out.
        list->setUniformItemSizes(true);
        list->setItemDelegate(new RoomyRowsDelegate(list));
        list->setEditTriggers(QAbstractItemView::NoEditTriggers);
        // The selection model comes into being with setModel, so the connection has to follow it.
        // It also reports rows chosen by the program, which settingText_ holds back.
        connect(list->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this, id = c.id] {
          if (!settingText_) Selected(id);
        });
        w = list;
        break;
      }
      case ControlKind::Grid: {
        // Row 0 is the grid's fixed header: it stays in place while the rows scroll.
        auto* grid = new QTableWidget(this);
        grid->verticalHeader()->hide();
        // Tab and Shift+Tab leave the grid; the arrow keys move inside it.
        grid->setTabKeyNavigation(false);
        grid->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        grid->horizontalHeader()->setSectionsClickable(false);
        grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
        EnableTableExport(grid, table.title);
        w = grid;
        break;
      }
      case ControlKind::Progress: {
        auto* bar = new QProgressBar(this);
        // This range holds until the form sets its own through SetProgressRange.
        bar->setRange(0, 100);
        bar->setValue(0);
        bar->setTextVisible(false);
        w = bar;
        break;
      }
      case ControlKind::Browser: {
        auto* browser = new HelpBrowser(this);
        // A link that leaves the program's pages goes where the form's rule says.
        browser->SetExternalOpener(
            [this](const QUrl& link) { FollowLinkInPane(*this, S(link.toString(QUrl::FullyEncoded))); });
        w = browser;
        break;
      }
      case ControlKind::Chart:
        w = MakeChartWidget(this);
        break;
      case ControlKind::Label: {
        auto* l = new QLabel(Q(c.label), this);
        l->setWordWrap(true);
        l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        w = l;
        break;
      }
    }
    QLabel* label = nullptr;
    // Buttons, check boxes and labels draw their own captions. Other kinds get a separate label,
    // provided the table gives it a text and a width.
    const bool captioned =
        c.kind == ControlKind::Button || c.kind == ControlKind::CheckBox || c.kind == ControlKind::Label;
    if (!captioned && !c.label.empty() && c.labelRect.width > 0) {
      label = new QLabel(Q(c.label), this);
      // Alt with its letter moves to the control; past one that takes no focus, to the next.
      if (TakesTabFocus(w)) label->setBuddy(w);
    }
    w->setObjectName(QStringLiteral("control%1").arg(c.id));
    w->setProperty("fa3ControlId", c.id);
    // Text() gives "" for controls not yet entered in byId_, so a name that quotes a later control
    // is incomplete here; RefreshNames puts it right after the form's first reaction.
    w->setAccessibleName(Q(AccessibleName(table, c, [this](int id) { return Text(id); })));
    // A reader names a drop-down list by the label it belongs to, not by its
    // accessible name: a list in a column without a label of its own gets a
    // label without extent that carries its name ("Art, Baustein 2 (…)").
    if (!label && qobject_cast<QComboBox*>(w) && ColumnOf(table, c) >= 0) {
      label = new QLabel(w->accessibleName(), this);
      label->setBuddy(w);
      label->setProperty("fa3NamesColumn", true);
    }
    if (c.kind == ControlKind::Browser)
      w->setAccessibleDescription(QStringLiteral("Hilfeseite zu „%1“").arg(Q(table.title)));
    placed_.push_back({&c, w, label});
    // The first control with an id keeps it, so a later duplicate is placed but cannot be reached
    // by id. Controls with id 0 are not entered at all.
    if (c.id != 0 && !byId_.count(c.id)) byId_[c.id] = w;
  }
  // Tab walks the controls as a reader meets them.
  std::vector<Placed> read;
  // The entries are matched by address, so ReadingOrder has to return pointers into this same
  // table, and all of them: a control left out would drop from placed_ and never be laid out.
  for (const ControlSpec* c : ReadingOrder(table))
    for (const Placed& p : placed_)
      if (p.control == c) read.push_back(p);
  placed_ = std::move(read);
  QWidget* previous = nullptr;
  for (const Placed& p : placed_) {
    // Widgets that Tab does not stop at are left out, so the chain links each stop directly to the
    // one before it.
    if (!(p.widget->focusPolicy() & Qt::TabFocus)) continue;
    if (previous) QWidget::setTabOrder(previous, p.widget);
    previous = p.widget;
  }
  BindAccessKeys(this);
  Layout();
}

void FormView::Layout() {
  // The browser pane takes the room the window has beyond its form size;
  // controls right of or below it move along.
  const int extraW = std::max(width() - base_.width(), 0);
  const int extraH = std::max(height() - base_.height(), 0);
  QRect pane;
  for (const Placed& p : placed_)
    if (p.control->kind == ControlKind::Browser) pane = ToPixels(p.control->rect);
  auto place = [&](const DialogRect& dr) {
    QRect r = ToPixels(dr);
    // Without a browser pane the controls keep their places and extra room stays empty at the
    // right and bottom.
    if (pane.isNull()) return r;
    if (r == pane) return r.adjusted(0, 0, extraW, extraH);
    // right() is the last pixel inside the pane. A pane at 10 and 100 wide ends at 109, so a
    // control that begins at 110 moves along, while one that begins further left keeps its column.
    if (r.left() >= pane.right()) r.translate(extraW, 0);
    if (r.top() >= pane.bottom()) r.translate(0, extraH);
    return r;
  };
  for (const Placed& p : placed_) {
    QRect r = place(p.control->rect);
    if (auto* box = qobject_cast<QComboBox*>(p.widget)) {
      // The table's height is that of the open list; closed, the list is one line high.
      const int line = box->sizeHint().height();
      // A table height of 120 less a closed line of 24 leaves 96 pixels, room for 6 entries in a
      // font 16 high. At least one entry is shown, and the font's height is kept above 0 for the
      // division.
      box->setMaxVisibleItems(std::max((r.height() - line) / std::max(box->fontMetrics().height(), 1), 1));
      r.setHeight(line);
    }
    p.widget->setGeometry(r);
    // The caption is measured against the button's width, so this has to come after setGeometry.
    if (auto* button = qobject_cast<QPushButton*>(p.widget)) ShowCaptionFitting(button, p.control->label);
    if (auto* box = qobject_cast<QCheckBox*>(p.widget); box && (p.control->flags & kMultiLine)) {
      // The words have the control's width less the box and its gap: of 120 pixels with 16 and 4
      // taken off, 100 remain.
      const int indicator = style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, box) +
                            style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, box);
      box->setText(Wrapped(Q(p.control->label), box->fontMetrics(), r.width() - indicator));
    }
    if (p.label) p.label->setGeometry(place(p.control->labelRect));
  }
}

void FormView::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  Layout();
}

void FormView::Open() {
  // The logic runs first, as it may disable or lock controls, and that decides where the focus can
  // go.
  logic_->OnOpen(*this);
  FocusFirstInput();
  AfterReaction();
}

void FormView::BeforeSave() {
  logic_->BeforeSave(*this);
  AfterReaction();
}

void FormView::FocusFirstInput() {
  // Controls stand in reading order, which is the tab order.
  QWidget* first = nullptr;
  for (const Placed& p : placed_) {
    if (!TakesTabFocus(p.widget)) continue;
    if (IsInput(p.widget)) {
      p.widget->setFocus(Qt::TabFocusReason);
      // What the user types replaces the figure, also when the window only
      // becomes active later.
      if (auto* field = qobject_cast<QLineEdit*>(p.widget)) field->selectAll();
      return;
    }
    // The first stop that is no input is remembered, so a form with nothing but buttons still
    // starts with a focus.
    if (!first) first = p.widget;
  }
  if (first) first->setFocus(Qt::TabFocusReason);
}

int FormView::DefaultButton() const {
  for (const ControlSpec& c : Table().controls)
    if (c.kind == ControlKind::Button && (c.flags & kDefaultButton)) return c.id;
  // Without a marked one, Enter means OK.
  const ControlSpec* ok = Table().Find(1);
  // 0 stands for no default button; byId_ has no entry for it, so Control() turns it into null.
  return ok && ok->kind == ControlKind::Button ? ok->id : 0;
}

void FormView::keyPressEvent(QKeyEvent* event) {
  const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
  // The keypad's Enter carries a modifier of its own, which is masked out so that both keys act
  // alike. Enter with Shift, Ctrl or Alt takes the ordinary way.
  if (!enter || (event->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) {
    QWidget::keyPressEvent(event);
    return;
  }
  // Fields, lists and check boxes leave Enter to the form; a focused button is pressed itself.
  auto* focused = qobject_cast<QPushButton*>(QApplication::focusWidget());
  // A focused button counts if it belongs to this form; otherwise the default button is the
  // target.
  auto* target = focused && isAncestorOf(focused) ? focused : qobject_cast<QPushButton*>(Control(DefaultButton()));
  if (!target) {
    event->ignore();  // a dialog around the form may know its own default
    return;
  }
  // The key is used up even when the target is disabled or hidden, so Enter then has no effect
  // here and is not passed to the window around the form.
  event->accept();
  if (target->isEnabled() && target->isVisible()) target->click();
}

QWidget* FormView::Control(int id) const {
  const auto it = byId_.find(id);
  // An unknown id gives null. qobject_cast accepts null and returns it, which is why most methods
  // below cast the result without a check of their own.
  return it == byId_.end() ? nullptr : it->second;
}

void FormView::AfterReaction() {
  // Follows the calls into the logic. The names are brought up to date before the signal, so that
  // listeners find them current.
  RefreshNames();
  emit documentTouched();
}

void FormView::RefreshNames() {
  // A form without column names keeps those given in Build; elsewhere a name can depend on a text
  // shown in another control.
  if (Table().columnName.empty()) return;
  const ShownText shown = [this](int id) { return Text(id); };
  for (const Placed& p : placed_) {
    const QString name = Q(AccessibleName(Table(), *p.control, shown));
    // Unchanged names are not set again, so that a reader is not told of a change at every
    // keystroke.
    if (p.widget->accessibleName() != name) p.widget->setAccessibleName(name);
    if (p.label && p.label->property("fa3NamesColumn").toBool() && p.label->text() != name) p.label->setText(name);
  }
}

void FormView::Announce(const std::string& text) { emit announced(Q(text)); }

void FormView::Press(int id) {
  const ControlSpec* c = Table().Find(id);
  if (!c || !IsEnabled(id)) return;
  // The command may close the window that holds this form and delete it. After that no member may
  // be touched, so the pointer is asked before anything else.
  QPointer<FormView> alive(this);
  logic_->OnCommand(*this, id);
  if (!alive) return;
  // The button's id becomes the dialog's result. If the logic has already ended the dialog it is
  // no longer visible, and its own result stands.
  if ((c->flags & kClosesDialog) && dialog_ && dialog_->isVisible()) EndDialog(id);
  AfterReaction();
}

void FormView::DigitsEdited(const ControlSpec& control, QLineEdit* field, const QString& now) {
  // The property holds the last text that was accepted or set by the form; a field never filled
  // yields an empty text.
  const QString before = field->property("fa3Accepted").toString();
  if (auto refusal = DigitsOnlyRefusal(control, S(before), S(now))) {
    // The field keeps what it held, the caret where the typing was.
    const int caret = field->cursorPosition() - static_cast<int>(now.size() - before.size());
    field->setText(before);
    field->setCursorPosition(std::clamp(caret, 0, static_cast<int>(before.size())));
    Announce(*refusal);
    return;
  }
  // Stored before the logic runs: its reaction may set this very field, and SetText then records
  // the newer text, which a later store would overwrite.
  field->setProperty("fa3Accepted", now);
  TextEdited(control.id);
}

void FormView::TextEdited(int id) {
  logic_->OnTextChanged(*this, id);
  AfterReaction();
}

void FormView::Selected(int id) {
  logic_->OnSelectionChanged(*this, id);
  AfterReaction();
}

std::string FormView::Text(int id) const {
  QWidget* w = Control(id);
  if (auto* e = qobject_cast<QLineEdit*>(w)) {
    // A result shows its figures perhaps the German way; the form gets what it wrote.
    if (e->isReadOnly() && e->property("fa3Held").isValid()) return S(e->property("fa3Held").toString());
    // A read-only field may show only the beginning of its text, and then the whole is returned.
    // In a field open for typing, what stands there counts.
    const QString full = e->property("fa3FullText").toString();
    return S(e->isReadOnly() && full.startsWith(e->text()) ? full : e->text());
  }
  if (auto* e = qobject_cast<QPlainTextEdit*>(w)) return S(e->toPlainText());
  if (auto* b = qobject_cast<QAbstractButton*>(w)) return S(b->text());
  if (auto* box = qobject_cast<QComboBox*>(w)) return S(box->currentText());
  if (auto* l = qobject_cast<QLabel*>(w)) return S(Caption(l));
  if (auto* bar = qobject_cast<QProgressBar*>(w)) return std::to_string(bar->value());
  // Widgets without a text of their own, such as a browser pane, give back what SetText or
  // ShowPage stored in the property; an unknown id gives "".
  if (w) return S(w->property("fa3Text").toString());
  return {};
}

void FormView::SetText(int id, const std::string& text) {
  QWidget* w = Control(id);
  const QString t = Q(text);
  // Some widgets report a text set by the program as a change. The flag keeps those reports from
  // reaching the logic while it is itself writing.
  settingText_ = true;
  if (auto* e = qobject_cast<QLineEdit*>(w)) {
    const ControlSpec* c = Table().Find(id);
    ShowFitting(e, c ? Q(ShownFieldText(*c, text, ShowsGermanFigures(store_))) : t);
    // The display may differ from the text given, so the original is kept for Text(). The accepted
    // text is set as well, so that a refused key brings back this value.
    e->setProperty("fa3Held", t);
    e->setProperty("fa3Accepted", t);
    // A text longer than the field then shows its beginning rather than its end.
    e->setCursorPosition(0);
  } else if (auto* pe = qobject_cast<QPlainTextEdit*>(w)) {
    // The caret stays where it was (the text may come from another window on the document).
    const int caret = pe->textCursor().position();
    pe->setPlainText(t);
    QTextCursor cursor = pe->textCursor();
    cursor.setPosition(std::min(caret, static_cast<int>(t.size())));
    pe->setTextCursor(cursor);
  } else if (auto* b = qobject_cast<QAbstractButton*>(w)) {
    b->setText(t);
    if (auto* button = qobject_cast<QPushButton*>(b)) ShowCaptionFitting(button, text);
  } else if (auto* box = qobject_cast<QComboBox*>(w)) {
    // An editable list takes any text. A fixed one picks the entry that matches; an unknown text
    // gives -1, which leaves nothing chosen.
    if (box->isEditable())
      box->setEditText(t);
    else
      box->setCurrentIndex(box->findText(t));
  } else if (auto* l = qobject_cast<QLabel*>(w)) {
    SetCaption(l, t);
  } else if (w) {
    w->setProperty("fa3Text", t);
  }
  settingText_ = false;
}

bool FormView::IsEnabled(int id) const {
  QWidget* w = Control(id);
  // An id without a widget counts as enabled.
  return !w || w->isEnabled();
}

void FormView::SetEnabled(int id, bool enabled) {
  if (QWidget* w = Control(id)) w->setEnabled(enabled);
}

bool FormView::IsReadOnly(int id) const {
  QWidget* w = Control(id);
  if (auto* e = qobject_cast<QLineEdit*>(w)) return e->isReadOnly();
  if (auto* e = qobject_cast<QPlainTextEdit*>(w)) return e->isReadOnly();
  return false;
}

void FormView::SetReadOnly(int id, bool readOnly) {
  QWidget* w = Control(id);
  // An input the form closes (a year past the term) is no stop for Tab; the
  // mouse still reaches it.
  const ControlSpec* c = Table().Find(id);
  // The change is limited to inputs: results keep the focus behaviour they were built with, and a
  // widget that takes no focus at all does not gain any. Opening the input again restores both Tab
  // and mouse.
  if (c && c->kind == ControlKind::Edit && w && w->focusPolicy() != Qt::NoFocus)
    w->setFocusPolicy(readOnly ? Qt::ClickFocus : Qt::StrongFocus);
  if (auto* e = qobject_cast<QLineEdit*>(w)) e->setReadOnly(readOnly);
  if (auto* e = qobject_cast<QPlainTextEdit*>(w)) e->setReadOnly(readOnly);
}

std::vector<std::string> FormView::Entries(int id) const {
  std::vector<std::string> out;
  QWidget* w = Control(id);
  if (auto* box = qobject_cast<QComboBox*>(w)) {
    for (int i = 0; i < box->count(); ++i) out.push_back(S(box->itemText(i)));
  } else if (auto* list = qobject_cast<QListView*>(w)) {
    // The lines come back as they were given, with tabs and blank lines, not as they are
    // displayed.
    out = static_cast<LinesModel*>(list->model())->Lines();
  }
  return out;
}

void FormView::SetEntries(int id, std::vector<std::string> entries) {
  QWidget* w = Control(id);
  settingText_ = true;
  if (auto* box = qobject_cast<QComboBox*>(w)) {
    const QSignalBlocker block(box);
    box->clear();
    for (const auto& e : entries) box->addItem(Q(e));
    // The first entry added to an empty list becomes the current one by itself; -1 takes that
    // back, so nothing is chosen until the form or the user does so.
    box->setCurrentIndex(-1);
  } else if (auto* list = qobject_cast<QListView*>(w)) {
    static_cast<LinesModel*>(list->model())->Set(std::move(entries));
  }
  settingText_ = false;
}

void FormView::AddEntry(int id, const std::string& entry) {
  QWidget* w = Control(id);
  if (auto* box = qobject_cast<QComboBox*>(w)) {
    const QSignalBlocker block(box);
    box->addItem(Q(entry));
  } else if (auto* list = qobject_cast<QListView*>(w)) {
    // A log shows its newest line: the result ends an analysis.
    static_cast<LinesModel*>(list->model())->Add(entry);
    list->scrollToBottom();
  }
}

int FormView::Selection(int id) const {
  QWidget* w = Control(id);
  // In an editable list the text decides, not the last entry picked: typing exactly an entry's
  // text selects it, and a free text gives -1.
  if (auto* box = qobject_cast<QComboBox*>(w))
    return box->isEditable() ? box->findText(box->currentText(), Qt::MatchExactly | Qt::MatchCaseSensitive)
                             : box->currentIndex();
  if (auto* list = qobject_cast<QListView*>(w)) {
    const QModelIndex current = list->currentIndex();
    return current.isValid() ? current.row() : -1;
  }
  return -1;
}

void FormView::SetSelection(int id, int index) {
  QWidget* w = Control(id);
  settingText_ = true;
  if (auto* box = qobject_cast<QComboBox*>(w)) {
    const QSignalBlocker block(box);
    // An index out of range clears the choice instead of keeping the old one. The blocker keeps
    // the change from reaching the logic.
    box->setCurrentIndex(index >= 0 && index < box->count() ? index : -1);
  } else if (auto* list = qobject_cast<QListView*>(w)) {
    // The model returns an invalid index for a row it does not have, -1 included, and setting that
    // clears the current row.
    const QModelIndex target = list->model()->index(index, 0);
    list->setCurrentIndex(target);
    if (target.isValid()) list->scrollTo(target);
  }
  settingText_ = false;
}

bool FormView::IsChecked(int id) const {
  auto* b = qobject_cast<QCheckBox*>(Control(id));
  return b && b->isChecked();
}

void FormView::SetChecked(int id, bool checked) {
  if (auto* b = qobject_cast<QCheckBox*>(Control(id))) b->setChecked(checked);
}

void FormView::SetGridSize(int id, int rows, int columns) {
  if (auto* g = qobject_cast<QTableWidget*>(Control(id))) {
    // The old counts are kept so that the loops below visit just the rows and columns added; when
    // the grid shrinks they do nothing.
    const int before = g->columnCount();
    const int rowsBefore = g->rowCount();
    // The form counts the header as row 0, so 13 rows make 12 rows in the table; 0 and 1 both
    // leave the header alone.
    g->setRowCount(std::max(rows - 1, 0));
    g->setColumnCount(std::max(columns, 0));
    // The rows' numbers are never shown; a reader hears none either (a
    // column such as "Monat" numbers the rows where they have numbers).
    for (int row = rowsBefore; row < g->rowCount(); ++row)
      if (!g->verticalHeaderItem(row)) g->setVerticalHeaderItem(row, new QTableWidgetItem(QString()));
    // A heading the form leaves unset is empty, not the column's number.
    for (int column = before; column < g->columnCount(); ++column)
      if (!g->horizontalHeaderItem(column)) g->setHorizontalHeaderItem(column, new QTableWidgetItem(QString()));
  }
}

void FormView::SetCell(int id, int row, int column, const std::string& text) {
  auto* g = qobject_cast<QTableWidget*>(Control(id));
  // Rows count the header, columns do not: with 12 rows in the table, row 12 is the last valid one
  // and stands at index 11, hence the different comparisons.
  if (!g || row < 0 || column < 0 || row > g->rowCount() || column >= g->columnCount()) return;
  QTableWidgetItem* item = row == 0 ? g->horizontalHeaderItem(column) : g->item(row - 1, column);
  if (!item) {
    // Cells get an item when they are first written, and the grid takes ownership of it.
    item = new QTableWidgetItem;
    if (row == 0)
      g->setHorizontalHeaderItem(column, item);
    else
      g->setItem(row - 1, column, item);
  }
  item->setText(Q(ShownCellText(row, text, ShowsGermanFigures(store_))));
  // The cell shows the figures in the chosen notation, while this role keeps the form's own text
  // for Cell().
  item->setData(kHeldTextRole, Q(text));
}

std::string FormView::Cell(int id, int row, int column) const {
  auto* g = qobject_cast<QTableWidget*>(Control(id));
  if (!g || row < 0) return {};
  // The held text is read, not the displayed one, so the notation on screen does not find its way
  // back into the form's figures.
  return S(HeldText(row == 0 ? g->horizontalHeaderItem(column) : g->item(row - 1, column)));
}

// The division drops the fraction: 1000 twips at 96 dpi give 66 pixels. A negative width becomes
// 0.
void FormView::SetColumnWidth(int id, int column, int twips) {
  // 1440 twips to the inch: 15 to a pixel at 96 dpi.
  if (auto* g = qobject_cast<QTableWidget*>(Control(id)))
    g->setColumnWidth(column, std::max(twips * g->logicalDpiX() / 1440, 0));
}

void FormView::SetProgressRange(int id, int low, int high) {
  // An upper end below the lower one is raised to it. Qt shows a range from 0 to 0 as a busy bar
  // without a position.
  if (auto* bar = qobject_cast<QProgressBar*>(Control(id))) bar->setRange(low, std::max(low, high));
}

void FormView::SetProgress(int id, int position) {
  if (auto* bar = qobject_cast<QProgressBar*>(Control(id))) {
    // Positions outside the range stop at its ends. An unchanged one returns early, since
    // repaint() draws at once and would slow a calculation that reports often; drawing at once
    // lets the bar move while no events are handled.
    const int value = std::clamp(position, bar->minimum(), bar->maximum());
    if (value == bar->value()) return;
    bar->setValue(value);
    bar->repaint();
  }
}

void FormView::SetChart(int id, Chart chart) {
  QWidget* w = Control(id);
  ShowChart(w, chart, ShowsGermanFigures(store_));
  if (!w) return;
  // A reader hears the chart's title and its course in one sentence.
  const std::string sentence = ChartSentence(chart);
  const ControlSpec* c = Table().Find(id);
  // The chart's title becomes the name when there is also a sentence to describe it. Otherwise the
  // name from the table comes back, so that an earlier chart's title does not linger.
  w->setAccessibleName(!sentence.empty() && !chart.title.empty() ? Q(chart.title)
                       : c                                      ? Q(AccessibleName(Table(), *c))
                                                                : QString());
  w->setAccessibleDescription(Q(sentence));
}

void FormView::SetPainter(int id, std::function<void(Canvas&)> painter) {
  QWidget* old = Control(id);
  if (!old) return;
  // PaintedControl declares no Q_OBJECT, which qobject_cast needs, so dynamic_cast finds it. From
  // the second call on, the control already has this type and just takes the new painter.
  if (auto* painted = dynamic_cast<PaintedControl*>(old)) {
    painted->SetPainter(std::move(painter));
    return;
  }
  // The first call replaces the widget that Build made. Name, id, place and stacking are taken
  // over, so the form cannot tell the two apart by them.
  auto* painted = new PaintedControl(this, std::move(painter));
  painted->setObjectName(old->objectName());
  painted->setProperty("fa3ControlId", id);
  painted->setAccessibleName(old->accessibleName());
  painted->setGeometry(old->geometry());
  painted->stackUnder(old);
  painted->show();
  for (Placed& p : placed_)
    if (p.widget == old) p.widget = painted;
  // placed_ and byId_ must both change to the new widget: Layout would otherwise move a deleted
  // one, and Control() would return it.
  byId_[id] = painted;
  // Deletion waits for the event loop, as the call may come from a signal of the old widget; it is
  // hidden at once.
  old->deleteLater();
  old->hide();
}

void FormView::ShowPage(int id, const std::string& location) {
  auto* pane = qobject_cast<HelpBrowser*>(Control(id));
  if (!pane) return;
  pane->ShowPage(ResolvePage(location));
  // The location is stored as it was given, so Text() returns that and not the resolved address.
  pane->setProperty("fa3Text", Q(location));
}

void FormView::RepaintNow(int id) {
  QWidget* w = Control(id);
  if (!w) return;
  // A million listed lines must not mean a million repaints.
  if (lastRepaint_.isValid() && lastRepaint_.elapsed() < 40) return;
  // One timer serves all controls of the form: a repaint of one holds back the others for the same
  // 40 milliseconds, at most 25 repaints a second.
  lastRepaint_.start();
  // A scrolling widget paints its content in the viewport, so repainting the outer widget alone
  // would leave the lines as they were.
  if (auto* area = qobject_cast<QAbstractScrollArea*>(w)) area->viewport()->repaint();
  w->repaint();
}

Answer FormView::Message(const std::string& text, MessageButtons buttons, MessageIcon icon) {
  // The arrow, not the hourglass, over a question.
  for (int k = 0; k < waitDepth_; ++k) QApplication::restoreOverrideCursor();
  QMessageBox box(ToQt(icon), QString::fromUtf8(product::kAppName), Q(text),
                  buttons == MessageButtons::YesNo ? QMessageBox::Yes | QMessageBox::No : QMessageBox::Ok, this);
  GermanButtons(box);
  const int answer = box.exec();
  // Override cursors form a stack, so as many are put back as were taken off. waitDepth_ itself
  // stays unchanged, and each later SetWaitCursor(false) still finds its partner.
  for (int k = 0; k < waitDepth_; ++k) QApplication::setOverrideCursor(Qt::WaitCursor);
  if (buttons == MessageButtons::Ok) return Answer::Ok;
  // Whatever is not an express Yes counts as No, also when the box is closed without a button.
  return answer == QMessageBox::Yes ? Answer::Yes : Answer::No;
}

void FormView::SetWaitCursor(bool on) {
  if (on) {
    ++waitDepth_;
    // Calls nest: the hourglass stays until each switch-on has had its switch-off. A surplus
    // switch-off is ignored, since it would remove a cursor set elsewhere.
    QApplication::setOverrideCursor(Qt::WaitCursor);
  } else if (waitDepth_ > 0) {
    --waitDepth_;
    QApplication::restoreOverrideCursor();
  }
}

std::optional<std::string> FormView::ChooseFile(const FileChoice& choice) {
  const QString initial = Q(choice.initialName);
  // A pattern such as "*.xls" is no file name, so the dialog then starts in the current folder
  // without one. A real name is placed in that folder.
  const QString start =
      initial.contains(QLatin1Char('*')) || initial.isEmpty() ? QDir::currentPath() : QDir::current().filePath(initial);
  const QString filter = QtFilter(choice.filter);
  // The save dialog does not ask before an existing file is replaced, so that question is left to
  // the form that calls.
  const QString path =
      choice.save
          ? QFileDialog::getSaveFileName(this, QString(), start, filter, nullptr, QFileDialog::DontConfirmOverwrite)
          : QFileDialog::getOpenFileName(this, QString(), start, filter);
  // An empty path means the user cancelled.
  if (path.isEmpty()) return std::nullopt;
  return S(QDir::toNativeSeparators(path));
}

bool FormView::Print(const PrintJob& asked, PrintMode mode) {
  const PrintJob job = ShowsGermanFigures(store_) ? WithGermanFigures(asked) : asked;
  QPrinter& printer = SharedPrinter();
  // The shared printer still carries the last job's settings. Without this reset a PDF file chosen
  // then would also receive this job; a page range from 0 to 0 means all pages.
  printer.setDocName(Q(job.title));
  printer.setOutputFileName(QString());
  printer.setFromTo(0, 0);
  switch (mode) {
    case PrintMode::Dialog: {
      QPrintDialog dialog(&printer, this);
      dialog.setWindowTitle(QStringLiteral("Drucken"));
      dialog.setMinMax(1, 1);
      if (dialog.exec() != QDialog::Accepted) return false;
      break;
    }
    case PrintMode::Preview: {
      QPrintPreviewDialog preview(&printer, this);
      preview.setWindowTitle(QStringLiteral("Seitenansicht"));
      // The preview asks for the pages again whenever it needs them, for instance after a change
      // of paper. The job is held by reference, which works because exec() does not return before
      // the preview is closed.
      connect(&preview, &QPrintPreviewDialog::paintRequested, this, [&job](QPrinter* p) { RenderJob(*p, job); });
      preview.exec();
      // The preview counts as done however it was left, whether or not anything was printed.
      return true;
    }
    case PrintMode::Direct:
      // Direct printing shows no dialog in which another target could be chosen, so a missing
      // printer is reported before the job starts.
      if (QPrinterInfo::availablePrinters().isEmpty()) {
        Message(
            "Es ist kein Drucker eingerichtet.\n\nBitte richten Sie einen Drucker ein oder drucken Sie\n"
            "über \"Drucken...\" in eine PDF-Datei.",
            MessageButtons::Ok, MessageIcon::Exclamation);
        return false;
      }
      break;
  }
  if (!RenderJob(printer, job)) {
    Message("Der Druck konnte nicht gestartet werden.", MessageButtons::Ok, MessageIcon::Exclamation);
    return false;
  }
  return true;
}

// The qualifier is needed: inside the class the bare name means this method, which hides the free
// function.
void FormView::OpenWithDesktop(const std::string& target) { fa3::OpenWithDesktop(this, Q(target)); }

bool FormView::StartProgram(DesktopProgram program) { return StartDesktopProgram(program); }

int FormView::RunModal(std::unique_ptr<FormLogic> logic) {
  // The inner form works on the same document and settings, so its changes are there when the call
  // returns. The top-level window is the parent, which keeps the dialog in front of it.
  return RunModalForm(std::move(logic), doc_, store_, window());
}

void FormView::EndDialog(int result) {
  // A form in a dialog closes that dialog. One that stands in another window has none and asks its
  // surroundings through the signal.
  if (dialog_)
    dialog_->done(result);
  else
    emit endRequested(result);
}

}  // namespace fa3
