#pragma once
#include <string>

#include "forms/form.h"

namespace fa3 {

// Shows a help page below the program folder in a form's browser pane. The
// relative part is written with backslashes ("\\htmlframes\\a.htm"); the
// path is built with this platform's separator.
void NavigateHelpPane(Form& form, int browserId, const std::string& relativePath);

// The local path of a help page below the program folder.
std::string HelpPagePath(const std::string& programFolder, const std::string& relativePath);

}  // namespace fa3
