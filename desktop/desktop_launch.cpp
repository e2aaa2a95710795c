/*
 * Starts outside programs for the user and puts up a German warning box when that fails.
 * Calculator and editor requests go through StartDesktopProgram and are answered at once. Files,
 * web pages and mail links go to xdg-open if it is installed, else to QDesktopServices. With
 * xdg-open a failure arrives later through the process's signals, so the window that asked may be
 * gone by then.
 */
#include "desktop/desktop_launch.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

#include "common/product.h"
#include "desktop/desktop_programs.h"

namespace fa3 {
namespace {

void Tell(QWidget* parent, const QString& text) {
  QMessageBox box(QMessageBox::Warning, QString::fromUtf8(product::kAppName), text, QMessageBox::Ok, parent);
  box.exec();
}

// A plain path has neither mark and counts as a file; the mailto test is separate because such
// links carry no "//".
bool IsAddress(const QString& target) {
  return target.contains(QStringLiteral("://")) || target.startsWith(QStringLiteral("mailto:"));
}

QString CannotOpen(const QString& target) {
  // Skips the seven characters of "mailto:" and cuts at the first "?", so a subject or body in the
  // link stays out of the message.
  if (target.startsWith(QStringLiteral("mailto:")))
    return QStringLiteral("Es konnte kein E-Mail-Programm gestartet werden.\n\nBitte schreiben Sie an:\n%1")
        .arg(target.mid(7).section(QLatin1Char('?'), 0, 0));
  if (IsAddress(target))
    return QStringLiteral("Es konnte kein Webbrowser gestartet werden.\n\nDie Adresse lautet:\n%1").arg(target);
  return QStringLiteral(
             "Die Datei konnte nicht angezeigt werden: Für Dateien dieser Art ist kein Programm "
             "eingerichtet, oder es ließ sich nicht starten.\n\nSie finden die Datei hier:\n%1")
      .arg(QDir::toNativeSeparators(target));
}

}  // namespace

bool StartDesktopProgramOrTell(QWidget* parent, DesktopProgram program) {
  if (StartDesktopProgram(program)) return true;
  const QString what =
      program == DesktopProgram::Calculator ? QStringLiteral("Taschenrechner") : QStringLiteral("Texteditor");
  Tell(parent, QStringLiteral("Es konnte kein %1 gestartet werden.\n\nGesucht wurden die Programme: %2.\n"
                              "Bitte installieren Sie eines davon.")
                   .arg(what, QString::fromStdString(DesktopProgramNames(program))));
  return false;
}

bool OpenWithDesktop(QWidget* parent, const QString& target) {
  const bool address = IsAddress(target);
  const QString shown = address ? target : QFileInfo(target).absoluteFilePath();
  const QUrl url = address ? QUrl(target) : QUrl::fromLocalFile(shown);
  const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
  if (opener.isEmpty()) {
    if (QDesktopServices::openUrl(url)) return true;
    Tell(parent, CannotOpen(shown));
    return false;
  }
  // xdg-open says only by its exit status that no program takes the type. It
  // may wait for the viewer, so the process has no parent: closing the window
  // must not end the viewer.
  auto* process = new QProcess;
  process->setStandardOutputFile(QProcess::nullDevice());
  process->setStandardErrorFile(QProcess::nullDevice());
  // Becomes null if the window is deleted while xdg-open runs; the box then opens without a parent
  // instead of using a dangling pointer.
  const QPointer<QWidget> owner(parent);
  QObject::connect(process, &QProcess::finished, [process, owner, shown](int code, QProcess::ExitStatus status) {
    if (status != QProcess::NormalExit || code != 0) Tell(owner, CannotOpen(shown));
    process->deleteLater();
  });
  QObject::connect(process, &QProcess::errorOccurred, [process, owner, shown](QProcess::ProcessError error) {
    // A process that never started sends no finished signal, so this is the one place to report
    // and delete it. After a crash finished does come, and handling it here too would warn twice.
    if (error != QProcess::FailedToStart) return;
    Tell(owner, CannotOpen(shown));
    process->deleteLater();
  });
  process->start(opener, {address ? target : shown});
  // True here means only that the start was requested.
  return true;
}

}  // namespace fa3
