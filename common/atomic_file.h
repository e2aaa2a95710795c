#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace fa3 {

// Writes the whole file or nothing: the bytes go to a temporary file in the
// same folder, which then replaces the target. On failure the previous file
// is untouched and the German reason is returned.
std::optional<std::string> WriteFileAtomically(const std::string& path, std::string_view bytes);

// Reads a whole file; nullopt when it cannot be read.
std::optional<std::string> ReadWholeFile(const std::string& path);

}  // namespace fa3
