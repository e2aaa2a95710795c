/*
 * Names one column of a form from its word, its number counted from 0 and its own name, falling
 * back to the number when the name is blank or too long.
 */
#include "forms/column_names.h"

namespace fa3 {
namespace {

bool Blank(const std::string& text) { return text.find_first_not_of(" \t\r\n") == std::string::npos; }

std::string Numbered(std::string_view word, int column) { return std::string(word) + " " + std::to_string(column + 1); }

}  // namespace

std::string ColumnTitle(std::string_view word, int column, const std::string& name) {
  return Blank(name) ? Numbered(word, column) : Numbered(word, column) + " (" + name + ")";
}

std::string ColumnShortName(std::string_view word, int column, const std::string& name) {
  return Blank(name) ? Numbered(word, column) : name;
}

std::string ColumnNameWithin(std::string_view word, int column, const std::string& name, std::size_t room,
                             std::string_view abbreviation) {
  const std::string shortName = ColumnShortName(word, column, name);
  std::size_t characters = 0;
  // Counts UTF-8 characters by skipping continuation bytes, so "für" counts 3, not 4. The
  // abbreviation itself is not measured against room.
  for (const char c : shortName) characters += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return characters <= room ? shortName : Numbered(abbreviation, column);
}

}  // namespace fa3
