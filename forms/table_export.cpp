#include "forms/table_export.h"

#include <xlsxwriter.h>

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <filesystem>

#include "common/atomic_file.h"
#include "common/cp1252.h"
#include "common/float_chars.h"

namespace fa3 {
namespace {

bool EndsWith(const std::string& s, const std::string& tail) {
  if (s.size() < tail.size()) return false;
  for (size_t k = 0; k < tail.size(); ++k)
    if (std::tolower(static_cast<unsigned char>(s[s.size() - tail.size() + k])) != tail[k]) return false;
  return true;
}

size_t Characters(const std::string& s) {
  size_t n = 0, pos = 0;
  while (pos < s.size()) {
    NextCodePoint(s, pos);
    ++n;
  }
  return n;
}

bool HasDecimals(const std::string& text) { return text.find('.') != std::string::npos; }

std::string CsvCell(const std::string& text) {
  if (CellNumber(text)) {
    std::string out = text;
    std::replace(out.begin(), out.end(), '.', ',');
    return out;
  }
  if (text.find_first_of(";\"\r\n") == std::string::npos) return text;
  std::string out = "\"";
  for (const char c : text) {
    if (c == '"') out += '"';
    out += c;
  }
  return out + "\"";
}

// libxlsxwriter writes to a path only: a private temporary file, then its
// bytes replace the target at once.
class TempFile {
 public:
  TempFile() {
    std::string pattern = (std::filesystem::temp_directory_path() / "fa3-export-XXXXXX").string();
    const int fd = mkstemp(pattern.data());
    if (fd < 0) return;
    close(fd);
    path_ = pattern;
  }
  ~TempFile() {
    if (!path_.empty()) unlink(path_.c_str());
  }
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
};

std::optional<std::string> XlsxBytes(const ExportTable& table, std::string& bytes) {
  TempFile temp;
  if (temp.Path().empty()) return std::string("Es konnte keine temporäre Datei angelegt werden.");
  lxw_workbook* book = workbook_new(temp.Path().c_str());
  if (!book) return std::string("Die Arbeitsmappe konnte nicht angelegt werden.");
  const std::string name = SheetName(table.title);
  lxw_worksheet* sheet = workbook_add_worksheet(book, name.empty() ? nullptr : name.c_str());
  lxw_format* header = workbook_add_format(book);
  format_set_bold(header);
  lxw_format* amount = workbook_add_format(book);
  format_set_num_format(amount, "#,##0.00");
  lxw_format* whole = workbook_add_format(book);
  format_set_num_format(whole, "0");

  // A column with amounts shows every number with two decimals, whole numbers (months, years) stay whole.
  std::vector<bool> amounts;
  for (size_t r = 1; r < table.rows.size(); ++r)
    for (size_t c = 0; c < table.rows[r].size(); ++c) {
      if (amounts.size() <= c) amounts.resize(c + 1, false);
      if (HasDecimals(table.rows[r][c]) && CellNumber(table.rows[r][c])) amounts[c] = true;
    }
  std::vector<size_t> widths;
  for (size_t r = 0; r < table.rows.size(); ++r) {
    const auto& row = table.rows[r];
    if (widths.size() < row.size()) widths.resize(row.size(), 0);
    for (size_t c = 0; c < row.size(); ++c) {
      const std::string& text = row[c];
      const auto rr = static_cast<lxw_row_t>(r);
      const auto cc = static_cast<lxw_col_t>(c);
      const std::optional<double> number = r == 0 ? std::nullopt : CellNumber(text);
      // Thousands separators take room too.
      widths[c] = std::max(widths[c], Characters(text) + (number ? Characters(text) / 3 : 0));
      if (text.empty()) continue;
      if (number)
        worksheet_write_number(sheet, rr, cc, *number, amounts[c] ? amount : whole);
      else
        worksheet_write_string(sheet, rr, cc, text.c_str(), r == 0 ? header : nullptr);
    }
  }
  for (size_t c = 0; c < widths.size(); ++c)
    worksheet_set_column(sheet, static_cast<lxw_col_t>(c), static_cast<lxw_col_t>(c),
                         static_cast<double>(std::clamp<size_t>(widths[c] + 2, 8, 60)), nullptr);
  if (!table.rows.empty()) worksheet_freeze_panes(sheet, 1, 0);
  const lxw_error err = workbook_close(book);
  if (err != LXW_NO_ERROR) return std::string("Die Arbeitsmappe konnte nicht geschrieben werden (") + lxw_strerror(err) + ").";
  std::string reason;
  auto read = ReadWholeFile(temp.Path(), &reason);
  if (!read) return reason;
  bytes = std::move(*read);
  return std::nullopt;
}

}  // namespace

std::optional<ExportFormat> ExportFormatOf(const std::string& path) {
  if (EndsWith(path, ".xlsx")) return ExportFormat::Xlsx;
  if (EndsWith(path, ".csv")) return ExportFormat::Csv;
  return std::nullopt;
}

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
  if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

std::string CsvBytes(const ExportTable& table) {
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

std::string SheetName(const std::string& title) {
  std::string out;
  size_t pos = 0, count = 0;
  while (pos < title.size() && count < 31) {
    const char32_t c = NextCodePoint(title, pos);
    if (c < 0x20 || std::u32string_view(U"[]:*?/\\").find(c) != std::u32string_view::npos) continue;
    if (c == '\'' && (out.empty() || pos >= title.size() || count == 30)) continue;
    AppendUtf8(out, c);
    ++count;
  }
  while (!out.empty() && (out.back() == ' ' || out.back() == '\'')) out.pop_back();
  return out.empty() ? std::string("Tabelle") : out;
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
