#pragma once
#include <QMdiSubWindow>
#include <QString>

#include <memory>

#include "app/catalogue.h"
#include "forms/document.h"

namespace fa3 {

class FormView;
class SettingsStore;

// A child window: one calculator form over its document.
class CChildFrame : public QMdiSubWindow {
  Q_OBJECT
 public:
  CChildFrame(const CatalogueEntry& entry, std::shared_ptr<CalcDocument> doc, SettingsStore& store, QString docTitle,
              QString path, QWidget* parent = nullptr);

  const CatalogueEntry& Entry() const { return entry_; }
  FormView& View() { return *view_; }
  CalcDocument& Doc() { return *doc_; }
  std::shared_ptr<CalcDocument> SharedDoc() const { return doc_; }
  QString Path() const { return path_; }
  QString DocTitle() const { return docTitle_; }
  // Closed, though perhaps not yet deleted.
  bool IsClosed() const { return closed_; }
  // The open windows on this window's document, in the order they were opened.
  QList<CChildFrame*> WindowsOfDocument() const;
  // Numbers the titles ("kredit.anu:2") while a document has more than one window.
  void NumberWindowsOfDocument();

  // Asks whether a modified document is to be saved; false when the user cancels
  // or the save fails.
  bool MaySave();
  // Closes the window when the question was already asked.
  void CloseWithoutAsking();

  // Writes the document; false when it was not saved (refused, cancelled or failed).
  bool Save();
  bool SaveAs(const QString& chosenPath = {});
  // Updates the title and the unsaved-changes marker.
  void Refresh();
  // The size that shows the whole form.
  QSize sizeHint() const override;
  // Keeps the window inside `room` of the area: no larger than the room (the form
  // then scrolls) and moved in where it sticks out.
  void FitInside(const QRect& room);

 signals:
  void saved(const QString& path);
  void titleChanged();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  bool WriteTo(const QString& path);
  // After a change through any window: every window shows it.
  void DocumentTouched();
  void SetViewNumber(int n);
  const CatalogueEntry& entry_;
  std::shared_ptr<CalcDocument> doc_;
  FormView* view_;
  QString docTitle_, path_;
  int viewNumber_ = 0;
  bool closed_ = false;  // closed, though not yet deleted
  bool asks_ = true;
};

}  // namespace fa3
