// Tables as .xlsx workbooks, apart from the rest of the export so that a
// build can bring libxlsxwriter in as it can.
#include "forms/xlsx_workbook.h"

#include <xlsxwriter.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#include "common/atomic_file.h"
#include "common/cp1252.h"

namespace fa3 {
namespace {

// Counts code points, not bytes: "Zinsbeträge" gives 11 although its UTF-8 takes 12 bytes. The
// loop ends because NextCodePoint moves pos on.
size_t Characters(const std::string& s) {
  size_t n = 0, pos = 0;
  while (pos < s.size()) {
    NextCodePoint(s, pos);
    ++n;
  }
  return n;
}

bool HasDecimals(const std::string& text) { return text.find('.') != std::string::npos; }

// libxlsxwriter writes to a path only: a private temporary file, then its
// bytes replace the target at once.
class TempFile {
 public:
  // mkstemp fills in the X's in place and creates the file, so the name is taken before the
  // library opens it by path. On failure path_ stays empty, which XlsxBytes reads as the error.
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

}  // namespace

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
  // A pass of its own, because one decimal further down decides the format of the whole column:
  // with "12" above "3.50" the 12 is shown as 12.00.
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
      // Header cells stay text even if they read as numbers, such as a year.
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
  // Width for "1234567.89": 10 characters, 3 for separators and 2 spare make 15. The clamp keeps
  // empty columns at 8 and long texts at 60.
  for (size_t c = 0; c < widths.size(); ++c)
    worksheet_set_column(sheet, static_cast<lxw_col_t>(c), static_cast<lxw_col_t>(c),
                         static_cast<double>(std::clamp<size_t>(widths[c] + 2, 8, 60)), nullptr);
  if (!table.rows.empty()) worksheet_freeze_panes(sheet, 1, 0);
  // Closing writes the file and frees the book with its sheet and formats, on failure too, so it
  // comes before the read and none of these pointers may be used afterwards.
  const lxw_error err = workbook_close(book);
  if (err != LXW_NO_ERROR) return std::string("Die Arbeitsmappe konnte nicht geschrieben werden (") + lxw_strerror(err) + ").";
  std::string reason;
  auto read = ReadWholeFile(temp.Path(), &reason);
  if (!read) return reason;
  // The caller's bytes change only here, after every step has succeeded.
  bytes = std::move(*read);
  return std::nullopt;
}

}  // namespace fa3
