// The help panes: the program's pages need no browser engine, a light text browser shows them.
#include "desktop/help_browser.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QFile>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCursor>

#include <algorithm>
#include <tuple>
#include <vector>

#include "desktop/desktop_launch.h"

namespace fa3 {
namespace {

// The file behind a page the program has on disk or built in; empty for anything else.
QString LocalFile(const QUrl& page) {
  if (page.isLocalFile()) return page.toLocalFile();
  if (page.scheme() == QStringLiteral("qrc")) return QLatin1Char(':') + page.path();
  return {};
}

bool IsWebOrMail(const QUrl& link) {
  const QString scheme = link.scheme();
  return scheme == QStringLiteral("http") || scheme == QStringLiteral("https") || scheme == QStringLiteral("mailto");
}

QByteArray ReadLocal(const QUrl& page, qint64 limit) {
  const QString path = LocalFile(page);
  if (path.isEmpty()) return {};
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  return file.read(limit);
}

// The stylesheet a page links to: the text document leaves a linked sheet
// aside, but applies it as the document's own.
QString LinkedStyleSheet(const QUrl& page) {
  static const QRegularExpression link(
      QStringLiteral(R"re(<link\s[^>]*rel\s*=\s*"stylesheet"[^>]*href\s*=\s*"([^"]+)")re"),
      QRegularExpression::CaseInsensitiveOption);
  const QRegularExpressionMatch m = link.match(QString::fromUtf8(ReadLocal(page, 64 * 1024)));
  if (!m.hasMatch()) return {};
  return QString::fromUtf8(ReadLocal(page.resolved(QUrl(m.captured(1))), 1 << 20));
}

}  // namespace

namespace {

// A help pane as a screen reader meets it: a read-only document whose text
// it reads line by line, not the "label" Qt makes of a text browser.
class HelpPaneAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
 public:
  explicit HelpPaneAccessible(HelpBrowser* pane) : QAccessibleWidget(pane, QAccessible::Document) {}

  void* interface_cast(QAccessible::InterfaceType type) override {
    if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
  }
  QAccessible::State state() const override {
    QAccessible::State s = QAccessibleWidget::state();
    s.readOnly = true;
    s.multiLine = true;
    return s;
  }

  // QAccessibleTextInterface
  void selection(int index, int* start, int* end) const override {
    const QTextCursor c = Pane()->textCursor();
    *start = *end = 0;
    if (index == 0 && c.hasSelection()) {
      *start = c.selectionStart();
      *end = c.selectionEnd();
    }
  }
  int selectionCount() const override { return Pane()->textCursor().hasSelection() ? 1 : 0; }
  void addSelection(int start, int end) override { setSelection(0, start, end); }
  void removeSelection(int) override {
    QTextCursor c = Pane()->textCursor();
    c.clearSelection();
    Pane()->setTextCursor(c);
  }
  void setSelection(int, int start, int end) override {
    QTextCursor c = Cursor(start);
    c.setPosition(std::clamp(end, 0, characterCount()), QTextCursor::KeepAnchor);
    Pane()->setTextCursor(c);
  }
  int cursorPosition() const override { return Pane()->textCursor().position(); }
  void setCursorPosition(int position) override { Pane()->setTextCursor(Cursor(position)); }
  QString text(int start, int end) const override {
    return Pane()->document()->toPlainText().mid(start, std::max(end - start, 0));
  }
  int characterCount() const override { return std::max(Pane()->document()->characterCount() - 1, 0); }
  QRect characterRect(int offset) const override {
    const QRect r = Pane()->cursorRect(Cursor(offset));
    return QRect(Pane()->viewport()->mapToGlobal(r.topLeft()), r.size());
  }
  int offsetAtPoint(const QPoint& point) const override {
    return Pane()->cursorForPosition(Pane()->viewport()->mapFromGlobal(point)).position();
  }
  void scrollToSubstring(int start, int) override {
    Pane()->setTextCursor(Cursor(start));
    Pane()->ensureCursorVisible();
  }
  QString attributes(int offset, int* start, int* end) const override {
    *start = offset;
    *end = offset;
    return {};
  }

 private:
  HelpBrowser* Pane() const { return static_cast<HelpBrowser*>(widget()); }
  QTextCursor Cursor(int position) const {
    QTextCursor c(Pane()->document());
    c.setPosition(std::clamp(position, 0, characterCount()));
    return c;
  }
};

QAccessibleInterface* HelpPaneFactory(const QString& className, QObject* object) {
  if (className == QLatin1String("fa3::HelpBrowser") && object && object->isWidgetType())
    return new HelpPaneAccessible(static_cast<HelpBrowser*>(object));
  return nullptr;
}

}  // namespace

HelpBrowser::HelpBrowser(QWidget* parent) : QTextBrowser(parent) {
  static const bool installed = [] {
    QAccessible::installFactory(HelpPaneFactory);
    return true;
  }();
  (void)installed;
  setOpenLinks(false);
  setFrameShape(QFrame::NoFrame);
  document()->setDocumentMargin(8);
  openExternal_ = [this](const QUrl& link) { OpenWithDesktop(this, link.toString()); };
  connect(this, &QTextBrowser::anchorClicked, this, &HelpBrowser::Follow);
}

void HelpBrowser::ShowPage(const QUrl& page) {
  clearHistory();
  setSource(page);
}

void HelpBrowser::doSetSource(const QUrl& name, QTextDocument::ResourceType type) {
  document()->setDefaultStyleSheet(LinkedStyleSheet(source().resolved(name)));
  QTextBrowser::doSetSource(name, type);
  // The text document sizes a heading by steps of a fifth over the body text
  // and leaves the stylesheet's size for it aside; one step less comes
  // closest to the sheet (a first heading a good third larger than the text).
  std::vector<std::tuple<int, int, int>> stepped;
  for (QTextBlock b = document()->begin(); b.isValid(); b = b.next())
    for (auto it = b.begin(); !it.atEnd(); ++it) {
      const QTextCharFormat f = it.fragment().charFormat();
      const int step = f.intProperty(QTextFormat::FontSizeAdjustment);
      if (b.blockFormat().headingLevel() > 0 && step > 0)
        stepped.emplace_back(it.fragment().position(), it.fragment().length(), step - 1);
    }
  QTextCursor cursor(document());
  for (const auto& [start, length, step] : stepped) {
    QTextCharFormat smaller;
    smaller.setProperty(QTextFormat::FontSizeAdjustment, step);
    cursor.setPosition(start);
    cursor.setPosition(start + length, QTextCursor::KeepAnchor);
    cursor.mergeCharFormat(smaller);
  }
  document()->setModified(false);
}

void HelpBrowser::Follow(const QUrl& link) {
  const QUrl target = source().resolved(link);
  if (IsWebOrMail(target)) {
    if (openExternal_) openExternal_(target);
    return;
  }
  if (LocalFile(target).isEmpty()) return;  // no scripts, no other schemes
  if (target.adjusted(QUrl::RemoveFragment) == source().adjusted(QUrl::RemoveFragment)) {
    scrollToAnchor(target.fragment());
    return;
  }
  setSource(target);
}

}  // namespace fa3
