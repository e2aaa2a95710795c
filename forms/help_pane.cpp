/*
 * Builds the local path of a help page for the pane and decides where a clicked link opens. The
 * decision rests on the text before the link's first colon: a few schemes stay in the pane, the
 * others go to the desktop.
 */
#include "forms/help_pane.h"

#include <algorithm>

#include "forms/settings_store.h"
#include "forms/shared_settings.h"

namespace fa3 {

// Exactly one slash joins the parts, whichever side brought it: "/opt/fa/" and "\htmlframes\a.htm"
// give "/opt/fa/htmlframes/a.htm". An empty relative path gives the folder without its trailing
// slash.
std::string HelpPagePath(const std::string& programFolder, const std::string& relativePath) {
  std::string rel = relativePath;
  std::replace(rel.begin(), rel.end(), '\\', '/');
  std::string folder = programFolder;
  while (!folder.empty() && folder.back() == '/') folder.pop_back();
  if (!rel.empty() && rel.front() != '/') rel.insert(rel.begin(), '/');
  return folder + rel;
}

namespace {

// The scheme of an address in lower case ("https"); empty for a relative link.
std::string Scheme(const std::string& target) {
  const size_t colon = target.find(':');
  if (colon == std::string::npos) return {};
  std::string scheme = target.substr(0, colon);
  for (char& c : scheme) {
    const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    const bool other = (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
    // A colon after some other character, as in "a/b.htm:1", ends no scheme, so the link counts as
    // relative.
    if (!letter && !other) return {};
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return scheme;
}

}  // namespace

bool FollowLinkInPane(Form& form, const std::string& target) {
  const std::string scheme = Scheme(target);
  // A single letter is a drive ("C:\..."), not a scheme.
  const bool own = scheme.size() <= 1 || scheme == "file" || scheme == "qrc" || scheme == "about" ||
                   scheme == "data" || scheme == "javascript";
  if (own) return true;
  form.OpenWithDesktop(target);
  return false;
}

void NavigateHelpPane(Form& form, int browserId, const std::string& relativePath) {
  form.ShowPage(browserId, HelpPagePath(ProgramFolder(form.Settings()), relativePath));
}

}  // namespace fa3
