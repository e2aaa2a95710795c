// The child frame of a calculator: the form in a scroll area, saving and closing.
#include "desktop/child_window.h"

#include <algorithm>

#include <QCloseEvent>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMdiArea>
#include <QMessageBox>
#include <QScrollArea>
#include <QStyle>

#include "app/calc_file.h"
#include "common/product.h"
#include "desktop/qt_form_view.h"
#include "forms/form_rules.h"

namespace fa3 {

CChildFrame::CChildFrame(const CatalogueEntry& entry, std::shared_ptr<CalcDocument> doc, SettingsStore& store,
                         QString docTitle, QString path, QWidget* parent)
    : QMdiSubWindow(parent),
      entry_(entry),
      doc_(std::move(doc)),
      docTitle_(std::move(docTitle)),
      path_(std::move(path)) {
  setAttribute(Qt::WA_DeleteOnClose);
  view_ = new FormView(entry.makeForm(), doc_.get(), store);
  auto* scroll = new QScrollArea;
  scroll->setWidget(view_);
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  // The frame around the form is no stop of its own on the way through it.
  scroll->setFocusPolicy(Qt::NoFocus);
  setWidget(scroll);
  resize(sizeHint());
  connect(view_, &FormView::documentTouched, this, &CChildFrame::DocumentTouched);
  connect(view_, &FormView::endRequested, this, &CChildFrame::close, Qt::QueuedConnection);
  Refresh();
}

QList<CChildFrame*> CChildFrame::WindowsOfDocument() const {
  QList<CChildFrame*> out;
  if (QMdiArea* area = mdiArea()) {
    for (QMdiSubWindow* w : area->subWindowList(QMdiArea::CreationOrder))
      if (auto* c = qobject_cast<CChildFrame*>(w); c && !c->closed_ && c->doc_ == doc_) out << c;
  } else if (!closed_) {
    out << const_cast<CChildFrame*>(this);
  }
  return out;
}

void CChildFrame::NumberWindowsOfDocument() {
  const QList<CChildFrame*> windows = WindowsOfDocument();
  for (qsizetype k = 0; k < windows.size(); ++k)
    windows[k]->SetViewNumber(windows.size() > 1 ? static_cast<int>(k) + 1 : 0);
}

QSize CChildFrame::sizeHint() const {
  // The frame's own share (title bar, borders) around the form, which the scroll area would cap.
  const QSize frame = QMdiSubWindow::sizeHint() - widget()->sizeHint();
  return frame + view_->sizeHint();
}

void CChildFrame::FitInside(const QRect& room) {
  if (isMaximized() || isMinimized() || room.isEmpty()) return;
  // Where one side is cut, the scroll bar along it takes room from the other side.
  const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
  QSize wanted = sizeHint();
  if (wanted.width() > room.width()) wanted.rheight() += bar;
  if (wanted.height() > room.height()) wanted.rwidth() += bar;
  const QSize size = wanted.boundedTo(room.size());
  const QPoint place(std::clamp(x(), room.left(), room.left() + room.width() - size.width()),
                     std::clamp(y(), room.top(), room.top() + room.height() - size.height()));
  setGeometry(QRect(place, size));
}

void CChildFrame::SetViewNumber(int n) {
  viewNumber_ = n;
  Refresh();
}

void CChildFrame::DocumentTouched() {
  for (CChildFrame* c : WindowsOfDocument()) {
    if (c != this) ShowNotes(c->View(), *doc_);
    c->Refresh();
  }
}

void CChildFrame::Refresh() {
  QString title = docTitle_;
  if (viewNumber_ > 0) title += QStringLiteral(":%1").arg(viewNumber_);
  setWindowTitle(title + QStringLiteral("[*]"));
  setWindowModified(doc_->IsModified());
  emit titleChanged();
}

bool CChildFrame::WriteTo(const QString& path) {
  view_->BeforeSave();
  if (auto err = SaveDocumentFile(QDir::toNativeSeparators(path).toStdString(), *doc_, &view_->Table())) {
    QMessageBox::warning(this, QString::fromUtf8(product::kAppName), QString::fromStdString(*err));
    return false;
  }
  doc_->SetModified(false);
  path_ = QFileInfo(path).absoluteFilePath();
  docTitle_ = QFileInfo(path).fileName();
  Refresh();
  emit saved(path_);
  return true;
}

bool CChildFrame::Save() { return path_.isEmpty() ? SaveAs() : WriteTo(path_); }

bool CChildFrame::SaveAs(const QString& chosenPath) {
  const QString ext = QString::fromStdString(entry_.Extension());
  if (ext.isEmpty()) return false;  // these pages are never stored
  QString path = chosenPath;
  if (path.isEmpty()) {
    const QString start = path_.isEmpty() ? QDir::current().filePath(docTitle_ + ext) : path_;
    // The filter text stays as users know it; the pattern is always the extension.
    const QString filter = QString::fromStdString(entry_.FilterText()) + QStringLiteral(" (*") + ext + QLatin1Char(')');
    QFileDialog dialog(this, QStringLiteral("Speichern unter"), start, filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    dialog.setDefaultSuffix(ext.mid(1));
    dialog.selectFile(start);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
    path = dialog.selectedFiles().first();
  }
  if (!path.endsWith(ext, Qt::CaseInsensitive) && QFileInfo(path).suffix().isEmpty()) path += ext;
  return WriteTo(path);
}

bool CChildFrame::MaySave() {
  if (!doc_->IsModified()) return true;
  QMessageBox box(QMessageBox::Question, QString::fromUtf8(product::kAppName),
                  QStringLiteral("Die Änderungen in „%1“ wurden nicht gespeichert.\n\nMöchten Sie sie jetzt speichern?")
                      .arg(docTitle_),
                  QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, this);
  box.setDefaultButton(QMessageBox::Yes);
  GermanButtons(box);
  const int answer = box.exec();
  // Closing the question is cancelling it.
  if (answer == QMessageBox::Yes) return Save();
  return answer == QMessageBox::No;
}

void CChildFrame::CloseWithoutAsking() {
  asks_ = false;
  close();
}

void CChildFrame::closeEvent(QCloseEvent* event) {
  // Only the last open window of a document asks. A closed window lingers until
  // it is deleted, so the document's owners are no measure of that.
  QList<CChildFrame*> others = WindowsOfDocument();
  others.removeAll(this);
  if (asks_ && others.isEmpty() && !MaySave()) {
    event->ignore();
    return;
  }
  QMdiSubWindow::closeEvent(event);
  if (!event->isAccepted()) return;
  closed_ = true;
  if (!others.isEmpty()) others.front()->NumberWindowsOfDocument();
  emit titleChanged();
}

}  // namespace fa3
