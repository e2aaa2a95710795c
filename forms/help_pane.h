#pragma once
#include <string>

#include "forms/form.h"

namespace fa3 {

// Shows a help page below the program folder in a form's browser pane. The
// relative part is written with backslashes ("\\htmlframes\\a.htm"); the
// path is built with this platform's separator.
void NavigateHelpPane(Form& form, int browserId, const std::string& relativePath);

// A link clicked in a help or web pane: the program's own pages (relative,
// local files, built-in pages) open in the pane itself, which is when this
// returns true; anything else (web and mail addresses) is handed to the
// desktop's browser or mail program, which tells the user when it has none.
bool FollowLinkInPane(Form& form, const std::string& target);

// The local path of a help page below the program folder.
std::string HelpPagePath(const std::string& programFolder, const std::string& relativePath);

}  // namespace fa3
