#pragma once
#include <QString>

#include "forms/form.h"

class QWidget;

namespace fa3 {

// Requests to the desktop that can fail quietly: each one tells the user, in
// German, what could not be started, and where a file to be shown lies.

// Starts the desktop's calculator or text editor; when none of the usual ones
// starts, says which were looked for.
bool StartDesktopProgramOrTell(QWidget* parent, DesktopProgram program);

// Opens a local file, a web address or a mail link with the desktop's handler.
// A failure that shows only later (no program for the file's type) is told then.
bool OpenWithDesktop(QWidget* parent, const QString& target);

}  // namespace fa3
