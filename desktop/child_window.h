#pragma once
#include <QMdiSubWindow>
#include <QString>

#include <memory>

#include "app/catalogue.h"
#include "app/document.h"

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
  void SetViewNumber(int n);

  // Writes the document; false when it was not saved (refused, cancelled or failed).
  bool Save();
  bool SaveAs(const QString& chosenPath = {});
  // Updates the title and the unsaved-changes marker.
  void Refresh();

 signals:
  void saved(const QString& path);
  void titleChanged();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  bool WriteTo(const QString& path);
  const CatalogueEntry& entry_;
  std::shared_ptr<CalcDocument> doc_;
  FormView* view_;
  QString docTitle_, path_;
  int viewNumber_ = 0;
};

}  // namespace fa3
