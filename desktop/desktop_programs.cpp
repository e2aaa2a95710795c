#include "desktop/desktop_programs.h"

#include <QProcess>
#include <QStandardPaths>
#include <QString>

#include <span>

namespace fa3 {
namespace {

constexpr const char* kCalculators[] = {"gnome-calculator", "kcalc", "galculator", "mate-calc", "xcalc"};
constexpr const char* kTextEditors[] = {"gnome-text-editor", "gedit", "kate", "kwrite", "mousepad", "xed", "pluma"};

}  // namespace

bool StartDesktopProgram(DesktopProgram program) {
  const std::span<const char* const> candidates =
      program == DesktopProgram::Calculator ? std::span<const char* const>(kCalculators) : kTextEditors;
  for (const char* name : candidates) {
    const QString path = QStandardPaths::findExecutable(QString::fromLatin1(name));
    if (!path.isEmpty() && QProcess::startDetached(path, {})) return true;
  }
  return false;
}

}  // namespace fa3
