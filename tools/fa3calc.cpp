// fa3calc: runs the calculator forms without a window.
#include <QGuiApplication>

#include <clocale>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "app/headless_run.h"
#include "desktop/settings_qt.h"
#include "tools/pdf_printer.h"

int main(int argc, char** argv) {
  // Like the desktop program, take the locale from the environment: no figure may depend on it.
  std::setlocale(LC_ALL, "");
  fa3::RunFace face;
  face.openSettings = [](const std::string& path) -> std::unique_ptr<fa3::SettingsStore> {
    auto file = std::make_unique<fa3::QtSettingsStore>(path);
    // A damaged file was put aside and the run goes on with fresh settings.
    if (auto notice = file->Notice()) std::cerr << *notice << "\n";
    return file;
  };
  face.printPdf = fa3::PrintToPdf;
  // Fonts and the PDF writer need a GUI application, never a display.
  std::unique_ptr<QGuiApplication> app;
  face.prepare = [&](const fa3::RunOptions& options) {
    if (!options.pdfFile) return;
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static int qtArgc = 1;
    app = std::make_unique<QGuiApplication>(qtArgc, argv);
  };
  return fa3::RunHeadlessCommand(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr, face);
}
