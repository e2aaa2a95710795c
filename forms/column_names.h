#pragma once
// How a form of like columns ("Angebot", "Baustein") names one of them, the
// same in its messages, its report and for a screen reader.
#include <cstddef>
#include <string>
#include <string_view>

namespace fa3 {

// "Baustein 2 (Förderkredit)"; "Baustein 2" for a blank name. `column` counts from 0.
std::string ColumnTitle(std::string_view word, int column, const std::string& name);
// The column's own name, else "Baustein 2".
std::string ColumnShortName(std::string_view word, int column, const std::string& name);
// The short name where it has at most `room` characters, else `abbreviation`
// and the number ("Bst. 2"): a narrow column shows no name cut short.
std::string ColumnNameWithin(std::string_view word, int column, const std::string& name, std::size_t room,
                             std::string_view abbreviation);

}  // namespace fa3
