/*
 * Turns a table of texts into a CSV file or an Excel workbook, chosen by the ending of the path.
 * The whole content is built in memory before anything is written, so a workbook that cannot be
 * built leaves the target file as it was. In the CSV, CellNumber decides which cells count as
 * numbers; these get a decimal comma, and the others are guarded against being run as formulas and
 * quoted where needed.
 */
#include "forms/table_export.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>

#include "common/atomic_file.h"
#include "common/cp1252.h"
#include "common/float_chars.h"
#include "forms/xlsx_workbook.h"

namespace fa3 {
namespace {

// Only s is lowered, so tail must be given in lower case: "A.XLSX" ends with ".xlsx".
bool EndsWith(const std::string& s, const std::string& tail) {
  if (s.size() < tail.size()) return false;
  for (size_t k = 0; k < tail.size(); ++k)
    if (std::tolower(static_cast<unsigned char>(s[s.size() - tail.size() + k])) != tail[k]) return false;
  return true;
}

std::string CsvCell(const std::string& text) {
  if (CellNumber(text)) {
    std::string out = text;
    std::replace(out.begin(), out.end(), '.', ',');
    return out;
  }
  // Guarded before quoting, so that the apostrophe lands inside the quotes: =A;B becomes "'=A;B".
  const std::string shown = CsvTextCell(text);
  if (shown.find_first_of(";\"\r\n") == std::string::npos) return shown;
  std::string out = "\"";
  for (const char c : shown) {
    if (c == '"') out += '"';
    out += c;
  }
  return out + "\"";
}

}  // namespace

std::optional<ExportFormat> ExportFormatOf(const std::string& path) {
  if (EndsWith(path, ".xlsx")) return ExportFormat::Xlsx;
  if (EndsWith(path, ".csv")) return ExportFormat::Csv;
  return std::nullopt;
}

// Accepts 12.5 and -3, but not .5, 5., +5, 1e5 or a lone minus, which stay text.
std::optional<double> CellNumber(const std::string& text) {
  // Digits with at most one full stop between digits, an optional minus.
  size_t k = text.size() > 1 && text[0] == '-' ? 1 : 0;
  size_t digits = 0, stops = 0;
  for (size_t i = k; i < text.size(); ++i) {
    if (std::isdigit(static_cast<unsigned char>(text[i])))
      ++digits;
    else if (text[i] == '.' && i > k && i + 1 < text.size())
      ++stops;
    else
      return std::nullopt;
  }
  if (digits == 0 || stops > 1) return std::nullopt;
  double value = 0;
  const auto [end, ec] = DoubleFromChars(text.data(), text.data() + text.size(), value);
  // Digits alone are not enough: a number too large for a double stays text as well.
  if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

std::string CsvTextCell(const std::string& text) {
  // A spreadsheet runs a cell that begins so as a formula; the apostrophe
  // makes it show the text instead.
  if (!text.empty() && std::string_view("=+-@\t\r").find(text[0]) != std::string_view::npos && !CellNumber(text))
    return "'" + text;
  return text;
}

std::string CsvBytes(const ExportTable& table) {
  // The UTF-8 byte order mark tells a spreadsheet the encoding, so umlauts survive.
  std::string out = "\xEF\xBB\xBF";
  for (const auto& row : table.rows) {
    for (size_t c = 0; c < row.size(); ++c) {
      if (c > 0) out += ';';
      out += CsvCell(row[c]);
    }
    out += "\r\n";
  }
  return out;
}

// Excel allows 31 characters in a sheet name. Code points are counted, not bytes, and skipped ones
// do not count.
std::string SheetName(const std::string& title) {
  std::string out;
  size_t pos = 0, count = 0;
  while (pos < title.size() && count < 31) {
    const char32_t c = NextCodePoint(title, pos);
    if (c < 0x20 || std::u32string_view(U"[]:*?/\\").find(c) != std::u32string_view::npos) continue;
    // A sheet name may not begin or end with an apostrophe. NextCodePoint has already moved pos
    // on, so pos at the end means this is the last character; count 30 means it would be the 31st.
    if (c == '\'' && (out.empty() || pos >= title.size() || count == 30)) continue;
    AppendUtf8(out, c);
    ++count;
  }
  while (!out.empty() && (out.back() == ' ' || out.back() == '\'')) out.pop_back();
  return out.empty() ? std::string("Tabelle") : out;
}

// Drops what Windows forbids in file names: "Kredit: A/B" gives "Kredit AB". A title of only dots
// and spaces gives "Tabelle".
std::string ExportFileStem(const std::string& title) {
  std::string out;
  size_t pos = 0;
  while (pos < title.size()) {
    const char32_t c = NextCodePoint(title, pos);
    if (c < 0x20 || c == 0x7F || std::u32string_view(U"/\\:*?\"<>|").find(c) != std::u32string_view::npos) continue;
    AppendUtf8(out, c);
  }
  const auto first = out.find_first_not_of(" .");
  if (first == std::string::npos) return "Tabelle";
  out.erase(0, first);
  while (!out.empty() && (out.back() == ' ' || out.back() == '.')) out.pop_back();
  return out;
}

std::optional<std::string> ExportTableFile(const ExportTable& table, const std::string& path) {
  const std::optional<ExportFormat> format = ExportFormatOf(path);
  if (!format) return "Die Datei " + path + " ist weder eine Excel-Arbeitsmappe (.xlsx) noch eine CSV-Datei (.csv).";
  std::string bytes;
  if (*format == ExportFormat::Csv) {
    bytes = CsvBytes(table);
  } else if (auto err = XlsxBytes(table, bytes)) {
    return *err;
  }
  return WriteFileAtomically(path, bytes);
}

}  // namespace fa3
