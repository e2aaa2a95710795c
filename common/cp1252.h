#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace fa3 {

// Code page 1252 exists only at the file edges (calculation files, the
// analysis log); inside the program every text is UTF-8.

// Converts UTF-8 to code page 1252. Returns nullopt when the text holds a
// character that 1252 cannot represent (or is not valid UTF-8); the caller
// then tells the user instead of silently dropping it.
std::optional<std::string> Utf8ToCp1252(std::string_view utf8);

// As Utf8ToCp1252, but a character that 1252 cannot hold becomes "?"
// (for logs, where the rest of the line matters more than one sign).
std::string Utf8ToCp1252Lossy(std::string_view utf8);

// The first character of `utf8` that 1252 cannot hold, as UTF-8 (empty when
// the whole text can be represented).
std::string FirstUnencodable(std::string_view utf8);

// Converts code page 1252 to UTF-8. Total: the five unassigned bytes map to
// the C1 control characters of the same value, as Windows does.
std::string Cp1252ToUtf8(std::string_view bytes);

// Appends a code point as UTF-8; surrogates and values past U+10FFFF become U+FFFD.
void AppendUtf8(std::string& out, char32_t cp);

// Decodes one UTF-8 character starting at `pos`; advances pos. Returns
// 0xFFFD for a malformed sequence (and advances by one byte).
char32_t NextCodePoint(std::string_view utf8, size_t& pos);

}  // namespace fa3
