// Start-up of the desktop program.
#include "desktop/app_window.h"

#include <QDir>
#include <QMessageBox>
#include <QTimer>

#include "app/shell_keys.h"
#include "app/tips_dialog.h"
#include "common/product.h"
#include "desktop/child_window.h"
#include "desktop/main_window.h"
#include "desktop/qt_form_view.h"
#include "desktop/settings_qt.h"
#include "forms/form.h"
#include "forms/page_dialogs.h"

namespace fa3 {

CFa3App::CFa3App(std::unique_ptr<SettingsStore> store) : store_(std::move(store)) {
  if (store_) return;
  auto qt = std::make_unique<QtSettingsStore>();
  // Told once, after the command whose settings were lost has finished.
  qt->OnFirstFailure([](const std::string& reason) {
    QTimer::singleShot(0, [text = QString::fromStdString(reason)] {
      QMessageBox box(QMessageBox::Warning, QString::fromUtf8(product::kAppName),
                      text + QStringLiteral("\n\nBis das behoben ist, gehen die gemerkten Eingaben, die Währung "
                                            "und die Liste der zuletzt geöffneten Dateien beim Beenden verloren."),
                      QMessageBox::Ok);
      box.exec();
    });
  });
  for (const auto& text : {qt->Notice(), qt->Failure()}) {
    if (!text) continue;
    QMessageBox box(QMessageBox::Warning, QString::fromUtf8(product::kAppName), QString::fromStdString(*text),
                    QMessageBox::Ok);
    box.exec();
  }
  store_ = std::move(qt);
}

CFa3App::~CFa3App() = default;

bool CFa3App::InitInstance(const QStringList& arguments) {
  RepairActiveCurrency(*store_);
  firstStart_ = RecordFirstStart(*store_, QDir::toNativeSeparators(QDir::currentPath()).toStdString());
  if (firstStart_) RunModalForm(MakeWelcomeDialog(), nullptr, *store_, nullptr);

  frame_ = std::make_unique<CMainFrame>(*store_);

  // Files to open, each in its calculator, or "-p FILE..." / "/p FILE..." to
  // print them without a dialog. A file that fails is named in a message of
  // its own; the start ends only when none of the files named could be opened.
  bool print = false;
  int named = 0, opened = 0;
  for (const QString& arg : arguments) {
    if (arg == QStringLiteral("-p") || arg == QStringLiteral("/p")) {
      print = true;
      continue;
    }
    if (arg.startsWith(QLatin1Char('-'))) continue;  // Qt's own options
    ++named;
    CChildFrame* child = frame_->OpenFile(arg);
    if (!child) continue;
    ++opened;
    if (print) {
      child->View().Logic().OnPrint(child->View(), PrintMode::Direct);
      child->close();
    }
  }
  if (named > 0 && opened == 0) return false;
  if (print && named > 0) {
    exitCode_ = opened == named ? 0 : 1;
    return false;
  }
  frame_->show();
  if (ShowTipsAtStart(*store_, firstStart_, named > 0)) frame_->ShowTips();
  return true;
}

}  // namespace fa3
