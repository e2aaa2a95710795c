#include "desktop/desktop_programs.h"

#include <QProcess>
#include <QStandardPaths>
#include <QString>

#include <initializer_list>

namespace fa3 {

bool StartDesktopProgram(DesktopProgram program) {
  const auto candidates =
      program == DesktopProgram::Calculator
          ? std::initializer_list<const char*>{"gnome-calculator", "kcalc", "galculator", "mate-calc", "xcalc"}
          : std::initializer_list<const char*>{"gnome-text-editor", "gedit", "kate", "kwrite",
                                               "mousepad",          "xed",   "pluma"};
  for (const char* name : candidates) {
    const QString path = QStandardPaths::findExecutable(QString::fromLatin1(name));
    if (!path.isEmpty() && QProcess::startDetached(path, {})) return true;
  }
  return false;
}

}  // namespace fa3
