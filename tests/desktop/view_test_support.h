#pragma once
// What the view tests share: a fresh store and folder per test, and a watcher
// that answers modal windows.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPdfWriter>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPushButton>
#include <QSettings>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>
#include <ostream>

#include "app/calc_file.h"
#include "app/catalogue.h"
#include "app/shell_keys.h"
#include "common/canvas.h"
#include "desktop/app_window.h"
#include "desktop/child_window.h"
#include "desktop/main_window.h"
#include "desktop/qt_form_view.h"
#include "forms/settings_store.h"

// Failures print texts as text.
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

namespace fa3 {

// Answers every modal window that appears: records its title and lets `act` handle it
// (by default it is closed as if from its title bar).
class ModalWatcher {
 public:
  explicit ModalWatcher(std::function<void(QWidget*)> act = {}) : act_(std::move(act)) {
    timer_.setInterval(20);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      QWidget* modal = QApplication::activeModalWidget();
      if (!modal || modal == last_) return;
      last_ = modal;
      titles << modal->windowTitle();
      if (auto* box = qobject_cast<QMessageBox*>(modal)) texts << box->text();
      if (act_)
        act_(modal);
      else if (auto* dialog = qobject_cast<QDialog*>(modal))
        dialog->reject();
    });
    timer_.start();
  }
  QStringList titles, texts;

 private:
  std::function<void(QWidget*)> act_;
  QTimer timer_;
  QPointer<QWidget> last_;
};

// A fresh per-user store and working directory for each test.
class Desktop : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(home_.isValid());
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, home_.filePath(QStringLiteral("config")));
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, home_.filePath(QStringLiteral("config")));
    oldDir_ = QDir::currentPath();
    QDir(home_.path()).mkpath(QStringLiteral("first"));
    QDir(home_.path()).mkpath(QStringLiteral("other"));
    QDir::setCurrent(home_.filePath(QStringLiteral("first")));
    // The program's own data folder (the solver's log) lies in the test's home too.
    oldData_ = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", home_.filePath(QStringLiteral("data")).toLocal8Bit());
  }
  void TearDown() override {
    app_.reset();
    QDir::setCurrent(oldDir_);
    if (oldData_.isNull())
      qunsetenv("XDG_DATA_HOME");
    else
      qputenv("XDG_DATA_HOME", oldData_);
  }
  CFa3App& Start(const QStringList& args = {}, bool* ok = nullptr) {
    app_ = std::make_unique<CFa3App>();
    const bool started = app_->InitInstance(args);
    if (ok) *ok = started;
    return *app_;
  }
  // Starts the program and lists what "Neu" offers, then cancels it.
  QStringList NewChoices() {
    CMainFrame* frame = nullptr;
    {
      ModalWatcher startUp;
      frame = Start().MainFrame();
    }
    QStringList offered;
    ModalWatcher watcher([&](QWidget* modal) {
      if (auto* list = modal->findChild<QListWidget*>())
        for (int k = 0; k < list->count(); ++k) offered << list->item(k)->text();
      if (auto* dialog = qobject_cast<QDialog*>(modal)) dialog->reject();
    });
    frame->FileNew();
    return offered;
  }
  static QString Field(CChildFrame* child, int id) { return QString::fromStdString(child->View().Text(id)); }
  static QWidget* Control(CChildFrame* child, int id) { return child->View().Control(id); }

  QTemporaryDir home_;
  QByteArray oldData_;
  QString oldDir_;
  std::unique_ptr<CFa3App> app_;
};

}  // namespace fa3
