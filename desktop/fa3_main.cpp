// fa3: the desktop program.
#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include "desktop/app_window.h"
#include "common/product.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QString::fromUtf8(fa3::product::kAppName));
  QApplication::setOrganizationName(QString::fromUtf8(fa3::product::kOrganisation));
  QApplication::setDesktopFileName(QStringLiteral("fa3"));
  // German captions in Qt's own dialogs where the translations are installed.
  QTranslator qtGerman;
  // The translator is a local of main because Qt keeps just a pointer to it; it has to live until
  // the event loop has ended.
  if (qtGerman.load(QLocale(QLocale::German, QLocale::Germany), QStringLiteral("qtbase"), QStringLiteral("_"),
                    QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    QApplication::installTranslator(&qtGerman);

  fa3::CFa3App fa3App;
  QStringList args = QApplication::arguments();
  // Drops the program's own name, which comes first.
  args.removeFirst();
  // When InitInstance returns false the event loop is never entered and its exit code ends the
  // process.
  if (!fa3App.InitInstance(args)) return fa3App.ExitCode();
  return app.exec();
}
