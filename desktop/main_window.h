#pragma once
#include <QMainWindow>
#include <QStringList>

#include <map>
#include <memory>

#include "app/catalogue.h"

class QAction;
class QLabel;
class QMdiArea;
class QMenu;
class QMdiSubWindow;
class QMimeData;

namespace fa3 {

class CChildFrame;
class SettingsStore;

inline constexpr const char* kMainTitle =
    "Finaro 3.1 mit Effektivzinssolver beliebiger monatlicher Zahlungsströme - Ihr Tool zur Finanzmathematik -";
inline constexpr const char* kHelpMenuTitle = "&?";
inline constexpr const char* kTipsItem = "Ti&pps und Tricks...";
// The open dialog's first filter: every calculation file the program reads.
inline constexpr const char* kAllCalculationFiles = "Alle Berechnungen";
inline constexpr const char* kRecentSection = "Recent File List";
inline constexpr int kRecentCount = 4;

// The multiple-document main window with its menus, toolbar and status bar.
class CMainFrame : public QMainWindow {
  Q_OBJECT
 public:
  explicit CMainFrame(SettingsStore& store, QWidget* parent = nullptr);
  ~CMainFrame() override;

  // Opens an empty document of a calculator.
  CChildFrame* OpenNew(const CatalogueEntry& entry);
  // Opens a calculation file in the calculator its extension names; reports failures.
  CChildFrame* OpenFile(const QString& path);
  // Opens the local files of a drop on the window.
  void OpenDropped(const QMimeData& dropped);
  CChildFrame* ActiveChild() const;
  QList<CChildFrame*> Children() const;
  QMdiArea* Area() const { return area_; }
  QStringList RecentFiles() const { return recent_; }
  // The action of a command id in the menu bar shown now, or anywhere.
  QAction* Command(int id) const;
  // Makes sure the "&?" menu of the shown menu bar begins with the tips item.
  void EnsureTipsItem();

  // Commands.
  void FileNew();
  void FileOpen();
  void PrintActive(int mode);
  void ShowTips();
  void ShowCurrency();
  void ShowOnline();
  void ShowWelcome();
  void ShowAbout();
  void ShowPicture();
  void StartCalculator();
  void StartTextEditor();
  void MailToSupport();
  void OpenWebSite();
  // A line the status bar shows and a screen reader reads out ("Berechnet: ...").
  void Announce(const QString& text);

 protected:
  void changeEvent(QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  QAction* Add(QMenu* menu, int id, const QString& text, const QString& tip, const QKeySequence& keys = {});
  void BuildActions();
  void BuildMenus();
  void ShowMenuFor(QMdiSubWindow* window);
  void AddRecent(const QString& path);
  void UpdateRecentActions();
  void UpdateTitle();
  // The open windows at the end of the window menu, numbered, the active one checked.
  void ListWindows(QMenu* menu);
  // Overlapping windows at their forms' sizes, as far as the area has room.
  void Cascade();
  CChildFrame* Attach(CChildFrame* child);

  SettingsStore& store_;
  QMdiArea* area_;
  std::map<int, QAction*> actions_;
  QList<QAction*> recentActions_;
  QAction* recentPlaceholder_ = nullptr;
  QList<QMenu*> mainMenus_, calcMenus_;
  QMenu* spareHelpMenu_ = nullptr;
  QStringList recent_;
  std::map<const CatalogueEntry*, int> newCounters_;
  bool calcMenuShown_ = false;
  QString title_;
};

}  // namespace fa3
