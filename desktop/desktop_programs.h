#pragma once
#include "common/form.h"

namespace fa3 {

// Starts the desktop's calculator or text editor, whichever of the usual
// ones is installed; false when none could be started.
bool StartDesktopProgram(DesktopProgram program);

}  // namespace fa3
