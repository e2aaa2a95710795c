#pragma once
#include <QString>
#include <QStringList>

#include <memory>

#include "forms/settings_store.h"

namespace fa3 {

class CMainFrame;

// The application: prepares the store, records the first start, creates
// the main window and processes the command line.
class CFa3App {
 public:
  // Without a store the per-user one ("Finaro" / "Finaro 3.1") is used.
  explicit CFa3App(std::unique_ptr<SettingsStore> store = nullptr);
  ~CFa3App();

  // `arguments` without the program name. False when the program should end.
  bool InitInstance(const QStringList& arguments);

  SettingsStore& Store() { return *store_; }
  CMainFrame* MainFrame() { return frame_.get(); }
  bool WasFirstStart() const { return firstStart_; }
  // The exit status when InitInstance asks to end (0 after printing a file).
  int ExitCode() const { return exitCode_; }

 private:
  std::unique_ptr<SettingsStore> store_;
  std::unique_ptr<CMainFrame> frame_;
  bool firstStart_ = false;
  int exitCode_ = 1;
};

}  // namespace fa3
