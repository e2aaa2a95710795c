#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace fa3 {

// Writes the whole file or nothing: the bytes go to a temporary file in the
// target's folder, which then replaces the target; file and folder are synced.
// A symbolic link is followed and its target replaced, the link stays. The
// target keeps its permissions and, where the process may, its owner. A file
// the user may not write is refused and left untouched. A file with several
// hard links, a device, or a file whose folder takes no new files is written
// in place instead (a rename would split the links or replace the device).
// On failure the German reason is returned.
std::optional<std::string> WriteFileAtomically(const std::string& path, std::string_view bytes);

// Reads a whole file; nullopt when it cannot be read, with the German reason
// in `reason` when one is given.
std::optional<std::string> ReadWholeFile(const std::string& path, std::string* reason = nullptr);

// The same for a file that must be an ordinary file of at most `limit`
// bytes: a device, a pipe or a larger file is refused before it is read.
std::optional<std::string> ReadRegularFile(const std::string& path, std::size_t limit, std::string* reason = nullptr);

// Syncs the folder that holds `path`, so that a new name in it survives a
// power cut; returns the error number, 0 on success.
int SyncFolderOf(const std::string& path);

}  // namespace fa3
