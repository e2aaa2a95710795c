/*
 * Finds a calculator or text editor by trying fixed lists of program names in order. Starting and
 * naming them share Candidates, so a failure message lists just what was tried.
 */
#include "desktop/desktop_programs.h"

#include <QProcess>
#include <QStandardPaths>
#include <QString>

#include <span>

namespace fa3 {
namespace {

constexpr const char* kCalculators[] = {"gnome-calculator", "kcalc", "galculator", "mate-calc", "xcalc"};
constexpr const char* kTextEditors[] = {"gnome-text-editor", "gedit", "kate", "kwrite", "mousepad", "xed", "pluma"};

std::span<const char* const> Candidates(DesktopProgram program) {
  return program == DesktopProgram::Calculator ? std::span<const char* const>(kCalculators) : kTextEditors;
}

}  // namespace

bool StartDesktopProgram(DesktopProgram program) {
  for (const char* name : Candidates(program)) {
    const QString path = QStandardPaths::findExecutable(QString::fromLatin1(name));
    // A program that is installed but does not start is passed over, and the next name gets its
    // turn.
    if (!path.isEmpty() && QProcess::startDetached(path, {})) return true;
  }
  return false;
}

std::string DesktopProgramNames(DesktopProgram program) {
  std::string out;
  for (const char* name : Candidates(program)) out += (out.empty() ? "" : ", ") + std::string(name);
  return out;
}

}  // namespace fa3
