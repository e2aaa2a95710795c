#pragma once
#include <string>

#include "forms/form.h"

namespace fa3 {

// Starts the desktop's calculator or text editor, whichever of the usual
// ones is installed; false when none could be started.
bool StartDesktopProgram(DesktopProgram program);

// The programs tried, in order, separated by commas (for the message when none starts).
std::string DesktopProgramNames(DesktopProgram program);

}  // namespace fa3
