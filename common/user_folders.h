#pragma once
#include <optional>
#include <string>

namespace fa3 {

// The program's own folder for the files it writes for the user (the
// analysis log): "Finaro/Finaro 3.1" below the user's data directory
// ($XDG_DATA_HOME, else ~/.local/share), as the desktop's own conventions
// place it. Not created here.
std::string ProgramDataFolder();

// Creates the folder and its parents when missing (private to the user);
// on failure the German reason.
std::optional<std::string> MakeFolder(const std::string& path);

}  // namespace fa3
