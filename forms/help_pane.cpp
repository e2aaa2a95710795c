#include "forms/help_pane.h"

#include <algorithm>

#include "forms/settings_store.h"
#include "forms/shared_settings.h"

namespace fa3 {

std::string HelpPagePath(const std::string& programFolder, const std::string& relativePath) {
  std::string rel = relativePath;
  std::replace(rel.begin(), rel.end(), '\\', '/');
  std::string folder = programFolder;
  while (!folder.empty() && folder.back() == '/') folder.pop_back();
  if (!rel.empty() && rel.front() != '/') rel.insert(rel.begin(), '/');
  return folder + rel;
}

void NavigateHelpPane(Form& form, int browserId, const std::string& relativePath) {
  form.ShowPage(browserId, HelpPagePath(ProgramFolder(form.Settings()), relativePath));
}

}  // namespace fa3
