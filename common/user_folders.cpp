/*
 * Works out where the program keeps its own data and creates folders on request. ProgramDataFolder
 * only composes a path, falling back from XDG_DATA_HOME to the home folder and then to the current
 * directory; MakeFolder does the creating and reports a failure as German text.
 */
#include "common/user_folders.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "common/file_error.h"
#include "common/product.h"

namespace fa3 {
namespace {

namespace fs = std::filesystem;

std::string HomeFolder() {
  if (const char* home = std::getenv("HOME"); home && *home) return home;
  if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) return pw->pw_dir;
  return {};
}

}  // namespace

std::string ProgramDataFolder() {
  // A relative data directory is to be ignored, as the desktop's rules say.
  fs::path base;
  if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data == '/') base = data;
  // An unset, empty or relative value has left base empty.
  if (base.empty()) {
    const std::string home = HomeFolder();
    std::error_code ec;
    base = home.empty() ? fs::current_path(ec) : fs::path(home) / ".local" / "share";
  }
  return (base / product::kOrganisation / product::kAppName).string();
}

std::optional<std::string> MakeFolder(const std::string& path) {
  std::error_code ec;
  if (fs::is_directory(path, ec)) return std::nullopt;
  fs::create_directories(path, ec);
  if (ec || !fs::is_directory(path)) {
    std::string message = "Der Ordner " + QuotedName(path) + " konnte nicht angelegt werden.";
    if (ec) message.append(" ").append(FileErrorText(ec.value()));
    return message;
  }
  // Reached only when the folder was missing at the first check, so an existing one keeps its
  // permissions.
  fs::permissions(path, fs::perms::owner_all, fs::perm_options::replace, ec);
  return std::nullopt;
}

}  // namespace fa3
