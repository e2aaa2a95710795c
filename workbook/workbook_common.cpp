/*
 * Turns names, references and cell values found in a workbook into the pieces of a CellTable, and
 * words the errors met on the way. A reader filters definitions through WantedNames, lets PickName
 * choose one, parses its text as an A1 or OpenDocument reference and has ResolveNamedArea fix the
 * sheet. The resulting area bounds a RangeCollector, which takes cells in file coordinates, stores
 * them relative to the area's top-left cell and gives up the table through Take. Parsers report
 * unusable text as an empty optional or a RefProblem, while limits and unresolvable names end in a
 * thrown Failure with a German text.
 */
#include "workbook/workbook_common.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <system_error>
#include <utility>

#include "common/float_chars.h"

namespace fa3::workbook {

// Adds the closing full stop itself, so the detail is passed without one.
void ThrowDamaged(std::string_view detail) {
  throw Failure("Die Arbeitsmappe ist beschädigt: " + std::string(detail) + ".");
}

// ---------------------------------------------------------------------------
// RangeCollector

RangeCollector::RangeCollector(Area area, std::string range_name) : area_(area), range_name_(std::move(range_name)) {
  // Both ends of an area belong to it, hence the + 1: columns 2 to 4 are three columns.
  rows_.LimitWidth(area.last_column - area.first_column + 1);
  rows_.ExpectRows(area.last_row - area.first_row + 1);
}

void ThrowRangeTooLarge(std::string_view range_name) {
  throw Failure("Der Bereich \"" + std::string(range_name) + "\" ist zu groß: mehr als " +
                std::to_string(kMaxRangeCells) + " Zellen.");
}

// Says whether a cell lies in the area, and throws if writing it would make the table too large.
// It writes nothing itself, so callers can check first and change the rows afterwards.
bool RangeCollector::Admit(std::uint64_t row, std::uint64_t column) {
  if (!Contains(row, column)) return false;
  // The size the table would have after the write: with an area starting at row 10, a cell in row
  // 14 needs at least 5 rows.
  const std::size_t height = std::max<std::size_t>(rows_.size(), row - area_.first_row + 1);
  // Width is at least 1 here, so the division below is defined, and dividing instead of
  // multiplying avoids overflow. At 300 columns 10,000,000 / 300 allows 33,333 rows.
  const std::size_t width = std::max<std::size_t>(rows_.width(), column - area_.first_column + 1);
  // Bounds the memory whatever the file claims: the table is padded to a
  // rectangle in the end.
  if (height > kMaxRangeCells / width) ThrowRangeTooLarge(range_name_);
  return true;
}

namespace {

[[noreturn]] void ThrowTooMuchText(std::string_view range_name) {
  throw Failure("Der Bereich \"" + std::string(range_name) + "\" ist zu groß: mehr als " +
                std::to_string(kMaxRangeTextBytes >> 20) + " MB Text.");
}

}  // namespace

void RangeCollector::Set(std::uint64_t row, std::uint64_t column, std::string text) {
  // An empty text is skipped before Admit, so it neither extends the table nor clears what an
  // earlier call put into the cell.
  if (text.empty() || !Admit(row, column)) return;
  const std::size_t r = row - area_.first_row;
  const std::size_t c = column - area_.first_column;
  if (text.size() > kMaxCellTextBytes) ThrowCellTextTooLong(range_name_);
  // The cell's old text is taken off first, so that overwriting does not count twice: a total of
  // 100 with 30 replaced by 50 becomes 120. The member is updated only after the write, so a throw
  // leaves the count matching the rows.
  const std::size_t text_bytes = text_bytes_ - rows_.TextSize(r, c) + text.size();
  if (text_bytes > kMaxRangeTextBytes) ThrowTooMuchText(range_name_);
  rows_.SetText(r, c, std::move(text));
  text_bytes_ = text_bytes;
}

void RangeCollector::SetSpan(std::uint64_t first_row, std::uint64_t last_row, std::uint64_t first_column,
                             std::uint64_t last_column, std::string text) {
  // Both corners must lie in the area; a span reaching beyond it is dropped whole, not clipped, so
  // the caller clips beforehand.
  if (text.empty() || !Contains(first_row, first_column) || !Contains(last_row, last_column)) return;
  if (text.size() > kMaxCellTextBytes) ThrowCellTextTooLong(range_name_);
  // Checked cell by cell, as if each were set on its own; the limit counts
  // the text in every cell, as if each held a copy: what the table's reader
  // may make of it.
  std::size_t text_bytes = text_bytes_;
  // Nothing is written until the whole span has passed. The last cell visited asks for the full
  // height and width together, which covers the finished rectangle.
  for (std::uint64_t row = first_row; row <= last_row; ++row)
    for (std::uint64_t column = first_column; column <= last_column; ++column) {
      Admit(row, column);
      text_bytes = text_bytes - rows_.TextSize(row - area_.first_row, column - area_.first_column) + text.size();
      if (text_bytes > kMaxRangeTextBytes) ThrowTooMuchText(range_name_);
    }
  const std::size_t r0 = first_row - area_.first_row;
  const std::size_t c0 = first_column - area_.first_column;
  // The first cell receives the text and must have it before the others can refer to it; the loop
  // leaves that cell out so that it is not shared with itself.
  rows_.SetText(r0, c0, std::move(text));
  for (std::uint64_t row = first_row; row <= last_row; ++row)
    for (std::uint64_t column = first_column; column <= last_column; ++column)
      if (row != first_row || column != first_column)
        rows_.ShareText(row - area_.first_row, column - area_.first_column, r0, c0);
  text_bytes_ = text_bytes;
}

void RangeCollector::SetNumber(std::uint64_t row, std::uint64_t column, double value) {
  // Infinity and NaN have no decimal form and are stored as the error text of FormatNumber, which
  // does count towards the text limit.
  if (!std::isfinite(value)) return Set(row, column, FormatNumber(value));
  if (!Admit(row, column)) return;
  const std::size_t r = row - area_.first_row;
  const std::size_t c = column - area_.first_column;
  // Must run before the number replaces the cell, while the size of the old text can still be
  // asked for. Numbers add nothing to the count.
  text_bytes_ -= rows_.TextSize(r, c);
  rows_.SetNumber(r, c, value);
}

void ThrowCellTextTooLong(std::string_view range_name) {
  throw Failure("Eine Zelle im Bereich \"" + std::string(range_name) + "\" enthält mehr als " +
                std::to_string(kMaxCellTextBytes >> 20) + " MB Text.");
}

void ThrowNameTooLong(std::string_view name) {
  throw Failure("Die Definition des Bereichsnamens \"" + std::string(name) + "\" enthält mehr als " +
                std::to_string(kMaxCellTextBytes >> 20) + " MB Text.");
}

CellTable RangeCollector::Take() {
  CellTable table{std::move(rows_)};
  // Starts again with empty rows and a zero count, so that text_bytes_ does not describe rows that
  // have been moved away.
  rows_ = CellRows();
  text_bytes_ = 0;
  return table;
}

// ---------------------------------------------------------------------------
// Cell texts

std::string FormatNumber(double value) {
  if (!std::isfinite(value)) return "#NUM!";
  if (value == 0) return "0";  // also -0
  char buffer[512];
  // The form is chosen by magnitude, so -1e21 is written with an exponent just as 1e21 is.
  const double magnitude = std::fabs(value);
  // Shortest round-trip digits; plain notation where a reader expects it
  // (1000000, not 1e+06).
  const std::to_chars_result result =
      (magnitude >= 1e-6 && magnitude < 1e21)
          ? FixedShortestChars(buffer, buffer + sizeof buffer, value)
          : ShortestChars(buffer, buffer + sizeof buffer, value);
  if (result.ec != std::errc()) return "#NUM!";
  return std::string(buffer, result.ptr);
}

std::string FormatBool(bool value) { return value ? "WAHR" : "FALSCH"; }

namespace {

// Returns a view into the caller's text, without copying; it is valid only as long as that text.
std::string_view Trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t' || text.front() == '\n' || text.front() == '\r'))
    text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\n' || text.back() == '\r'))
    text.remove_suffix(1);
  return text;
}

// Reads an unsigned whole number of at most `max_digits` digits at `pos`.
std::optional<std::int64_t> ReadDigits(std::string_view text, std::size_t& pos, std::size_t max_digits) {
  // Stops at the digit limit even if more digits follow: "2024" read with a limit of 2 gives 20
  // and leaves pos on the next "2", where the caller's separator test fails. Without a digit pos
  // stays put. Callers ask for at most 6 digits, so the value cannot overflow.
  std::size_t end = pos;
  while (end < text.size() && end - pos < max_digits && text[end] >= '0' && text[end] <= '9') ++end;
  if (end == pos) return std::nullopt;
  std::int64_t value = 0;
  std::from_chars(text.data() + pos, text.data() + end, value);
  pos = end;
  return value;
}

// Days since 1970-01-01 of a proleptic Gregorian date.
std::int64_t DaysFromCivil(std::int64_t y, std::int64_t m, std::int64_t d) {
  // Counts years from March, which puts the leap day at the end of the year. For 1970-01-01 this
  // gives y = 1969, era 4, yoe 369, doy 306 and doe 135080; 4 * 146097 + 135080 - 719468 is 0.
  y -= m <= 2 ? 1 : 0;
  // Division truncates towards zero, so negative years are shifted first: year -1 falls into era
  // -1 with yoe 399, not into era 0 with a negative yoe.
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const std::int64_t yoe = y - era * 400;
  const std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

}  // namespace

std::optional<double> ParseFileNumber(std::string_view text) {
  text = Trim(text);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  double value = 0;
  const auto [ptr, ec] = DoubleFromChars(text.data(), text.data() + text.size(), value);
  // The number must use up the whole text: "12abc" is refused rather than read as 12.
  if (ec != std::errc() || ptr != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

// Day serial of an ISO date with an optional time, counted from 1899-12-30: "1900-01-01" gives 2
// and "2024-01-01T12:00:00" gives 45292.5. Malformed text gives nullopt.
std::optional<double> SerialFromIsoDate(std::string_view text) {
  text = Trim(text);
  std::size_t pos = 0;
  bool negative = false;
  if (pos < text.size() && text[pos] == '-') {
    negative = true;
    ++pos;
  }
  const auto year = ReadDigits(text, pos, 6);
  // The bounds test must precede text[pos++], which both checks the separator and steps over it.
  // The same pattern serves the later separators.
  if (!year || pos >= text.size() || text[pos++] != '-') return std::nullopt;
  const auto month = ReadDigits(text, pos, 2);
  if (!month || pos >= text.size() || text[pos++] != '-') return std::nullopt;
  const auto day = ReadDigits(text, pos, 2);
  if (!day || *month < 1 || *month > 12 || *day < 1 || *day > 31) return std::nullopt;
  double seconds = 0;
  if (pos < text.size() && text[pos] == 'T') {
    ++pos;
    const auto hour = ReadDigits(text, pos, 2);
    if (!hour || pos >= text.size() || text[pos++] != ':') return std::nullopt;
    const auto minute = ReadDigits(text, pos, 2);
    if (!minute || pos >= text.size() || text[pos++] != ':') return std::nullopt;
    // Seconds may carry a fraction, so their digits and full stops are cut out and left to
    // ParseFileNumber, which refuses something like "1.2.3".
    std::size_t end = pos;
    while (end < text.size() && ((text[end] >= '0' && text[end] <= '9') || text[end] == '.')) ++end;
    const auto second = ParseFileNumber(text.substr(pos, end - pos));
    if (!second) return std::nullopt;
    pos = end;
    seconds = static_cast<double>(*hour * 3600 + *minute * 60) + *second;
  }
  // A time zone suffix does not move a spreadsheet's date.
  if (pos < text.size() && text[pos] != 'Z' && text[pos] != '+' && text[pos] != '-') return std::nullopt;
  const std::int64_t y = negative ? -*year : *year;
  const std::int64_t days = DaysFromCivil(y, *month, *day) - DaysFromCivil(1899, 12, 30);
  return static_cast<double>(days) + seconds / 86400.0;
}

// Length of an ISO duration in days: "PT1H30M" is 5400 seconds and gives 0.0625, "P1DT12H" gives
// 1.5.
std::optional<double> SerialFromIsoDuration(std::string_view text) {
  text = Trim(text);
  bool negative = false;
  if (!text.empty() && text.front() == '-') {
    negative = true;
    text.remove_prefix(1);
  }
  if (text.size() < 2 || text[0] != 'P') return std::nullopt;
  text.remove_prefix(1);
  double seconds = 0;
  bool in_time = false;
  bool any = false;
  while (!text.empty()) {
    if (text.front() == 'T') {
      in_time = true;
      text.remove_prefix(1);
      continue;
    }
    std::size_t end = 0;
    while (end < text.size() && ((text[end] >= '0' && text[end] <= '9') || text[end] == '.')) ++end;
    // A number needs at least one digit and a unit letter behind it; this also keeps text[end]
    // below within the text.
    if (end == 0 || end == text.size()) return std::nullopt;
    const auto number = ParseFileNumber(text.substr(0, end));
    if (!number) return std::nullopt;
    const char unit = text[end];
    // Days count only before the "T", hours, minutes and seconds only after it. An "M" before the
    // "T" would mean months, which have no fixed length, so it is refused, as years are.
    if (unit == 'D' && !in_time)
      seconds += *number * 86400;
    else if (unit == 'H' && in_time)
      seconds += *number * 3600;
    else if (unit == 'M' && in_time)
      seconds += *number * 60;
    else if (unit == 'S' && in_time)
      seconds += *number;
    else
      return std::nullopt;
    any = true;
    text.remove_prefix(end + 1);
  }
  // A bare "PT" names no amount and is no duration.
  if (!any) return std::nullopt;
  return (negative ? -seconds : seconds) / 86400.0;
}

// Lowers A to Z and the accented capitals of Latin-1 in UTF-8; other letters stay as they are and
// must match exactly. The length never changes: "Ü" is C3 9C and becomes C3 BC, "ü".
std::string FoldCase(std::string_view text) {
  std::string out(text);
  for (std::size_t i = 0; i < out.size(); ++i) {
    const auto byte = static_cast<unsigned char>(out[i]);
    if (byte >= 'A' && byte <= 'Z') {
      out[i] = static_cast<char>(byte + 32);
    } else if (byte == 0xC3 && i + 1 < out.size()) {
      // U+00C0..U+00DE without U+00D7 (multiplication sign).
      const auto next = static_cast<unsigned char>(out[i + 1]);
      if (next >= 0x80 && next <= 0x9E && next != 0x97) out[i + 1] = static_cast<char>(next + 0x20);
      // Steps over the second byte of the pair, which has been dealt with.
      ++i;
    }
  }
  return out;
}

// ---------------------------------------------------------------------------
// Names

void CheckSheetCount(std::size_t count) {
  if (count > kMaxSheets)
    throw Failure("Die Arbeitsmappe hat mehr als " + std::to_string(kMaxSheets) + " Tabellenblätter.");
}

bool WantedNames::Keep(std::string_view name) {
  if (FoldCase(name) != folded_) return false;
  // One workbook-wide definition plus one for each sheet is the most a workbook needs, hence the +
  // 1. Names that do not match are not counted.
  if (++kept_ > kMaxSheets + 1)
    throw Failure("Der Bereichsname \"" + wanted_ + "\" ist in der Arbeitsmappe mehr als " +
                  std::to_string(kMaxSheets + 1) + "-mal definiert.");
  return true;
}

// The result points into names and holds only while that vector is unchanged; nullptr means no
// match.
const NameEntry* PickName(const std::vector<NameEntry>& names, std::string_view wanted) {
  const std::string folded = FoldCase(wanted);
  const NameEntry* local = nullptr;
  for (const NameEntry& entry : names) {
    if (FoldCase(entry.name) != folded) continue;
    if (entry.scope < 0) return &entry;
    // The strict comparison keeps the first of several entries with the same scope.
    if (local == nullptr || entry.scope < local->scope) local = &entry;
  }
  return local;
}

std::optional<std::size_t> FindSheet(const std::vector<std::string>& sheets, std::string_view sheet) {
  // An exact match anywhere goes before a folded one: with sheets "data" and "Data", asking for
  // "Data" finds index 1, not 0.
  for (std::size_t i = 0; i < sheets.size(); ++i)
    if (sheets[i] == sheet) return i;
  const std::string folded = FoldCase(sheet);
  for (std::size_t i = 0; i < sheets.size(); ++i)
    if (FoldCase(sheets[i]) == folded) return i;
  return std::nullopt;
}

std::string NameMissingText(std::string_view name) {
  return "Der Bereichsname \"" + std::string(name) + "\" ist in der Arbeitsmappe nicht definiert.";
}

std::string RefProblemText(RefProblem problem, std::string_view name) {
  const std::string quoted = "Der Bereichsname \"" + std::string(name) + "\" ";
  switch (problem) {
    case RefProblem::kMultipleAreas:
      return quoted + "umfasst mehrere Bereiche; erwartet wird ein einziger Zellbereich.";
    case RefProblem::kDeleted:
      return quoted + "verweist auf einen gelöschten Zellbereich.";
    case RefProblem::kSheetMissing:
      return quoted + "verweist auf ein Tabellenblatt, das es in der Arbeitsmappe nicht gibt.";
    case RefProblem::kNotRange:
      break;
  }
  return quoted + "bezeichnet keinen Zellbereich.";
}

// ---------------------------------------------------------------------------
// References

namespace {

// Reading position in a reference text. Peek gives '\0' at the end, so the parsers can compare
// characters without a bounds test of their own, and Take moves on only when the character
// matches.
struct Cursor {
  std::string_view text;
  std::size_t pos = 0;

  bool AtEnd() const { return pos >= text.size(); }
  char Peek() const { return AtEnd() ? '\0' : text[pos]; }
  bool Take(char c) {
    if (Peek() != c) return false;
    ++pos;
    return true;
  }
};

// One corner: a column, a row or both ("$A$1", "C3", "$E", "$1").
struct Corner {
  std::optional<std::uint32_t> column;
  std::optional<std::uint32_t> row;
};

std::optional<Corner> ReadCorner(Cursor& c) {
  Corner corner;
  const std::size_t start = c.pos;
  c.Take('$');
  std::uint32_t column = 0;
  std::size_t letters = 0;
  while (letters < 4) {
    char ch = c.Peek();
    if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 32);
    if (ch < 'A' || ch > 'Z') break;
    // Base 26 with digits 1 to 26: "AB" is 1 * 26 + 2 = 28 and becomes index 27. Four letters at
    // most keep the value far from overflow.
    column = column * 26 + static_cast<std::uint32_t>(ch - 'A' + 1);
    ++c.pos;
    ++letters;
  }
  if (letters > 0) {
    if (column > kMaxColumns) return std::nullopt;
    corner.column = column - 1;
    c.Take('$');
  }
  std::uint64_t row = 0;
  std::size_t digits = 0;
  while (digits < 8 && c.Peek() >= '0' && c.Peek() <= '9') {
    row = row * 10 + static_cast<std::uint64_t>(c.Peek() - '0');
    ++c.pos;
    ++digits;
  }
  if (digits > 0) {
    // Rows count from 1 in the text and from 0 in an Area, so row 0 is refused before the
    // subtraction.
    if (row < 1 || row > kMaxRows) return std::nullopt;
    corner.row = static_cast<std::uint32_t>(row - 1);
  }
  if (!corner.column && !corner.row) {
    // Gives back a "$" that was followed by neither letter nor digit.
    c.pos = start;
    return std::nullopt;
  }
  return corner;
}

// Both corners must have the same shape. "C:E" spans all rows and "2:4" all columns, whereas
// "A1:C" mixes the two and is refused.
std::optional<Area> MakeArea(const Corner& a, const Corner& b) {
  Area area;
  if (a.column && a.row && b.column && b.row) {
    area = {*a.row, *a.column, *b.row, *b.column};
  } else if (a.column && !a.row && b.column && !b.row) {
    area = {0, *a.column, kMaxRows - 1, *b.column};
  } else if (!a.column && a.row && !b.column && b.row) {
    area = {*a.row, 0, *b.row, kMaxColumns - 1};
  } else {
    return std::nullopt;
  }
  // Corners may come in any order: "C5:A1" becomes rows 0 to 4 and columns 0 to 2.
  if (area.first_row > area.last_row) std::swap(area.first_row, area.last_row);
  if (area.first_column > area.last_column) std::swap(area.first_column, area.last_column);
  return area;
}

// 'It''s' -> It's; the cursor stands on the opening quote.
std::optional<std::string> ReadQuoted(Cursor& c) {
  if (!c.Take('\'')) return std::nullopt;
  std::string out;
  while (!c.AtEnd()) {
    const char ch = c.text[c.pos++];
    if (ch != '\'') {
      out += ch;
    } else if (c.Take('\'')) {
      out += '\'';
    } else {
      return out;
    }
  }
  // The text ended before the closing quote.
  return std::nullopt;
}

bool SameSheet(const std::string& a, const std::string& b) { return FoldCase(a) == FoldCase(b); }

// "Sheet!" or "'Sheet name'!" before an A1 reference; empty if there is none.
// nullopt if the prefix is malformed or names another workbook.
std::optional<std::string> ReadA1SheetPrefix(Cursor& c) {
  const std::size_t start = c.pos;
  if (c.Peek() == '\'') {
    auto sheet = ReadQuoted(c);
    if (!sheet || !c.Take('!') || sheet->empty() || sheet->front() == '[') return std::nullopt;
    return sheet;
  }
  // Only a "!" met before the other stop characters makes a prefix. In "A1:B2" the scan stops at
  // the colon, the cursor stays put and the text is read as a corner.
  std::size_t end = c.pos;
  while (end < c.text.size() && std::string_view("!:,() ").find(c.text[end]) == std::string_view::npos) ++end;
  if (end < c.text.size() && c.text[end] == '!') {
    std::string sheet(c.text.substr(start, end - start));
    if (sheet.empty() || sheet.front() == '[') return std::nullopt;
    c.pos = end + 1;
    return sheet;
  }
  return std::string();
}

std::optional<SheetRef> ReadA1Area(Cursor& c) {
  auto sheet = ReadA1SheetPrefix(c);
  if (!sheet) return std::nullopt;
  const auto first = ReadCorner(c);
  if (!first) return std::nullopt;
  Corner second = *first;
  if (c.Take(':')) {
    const auto sheet2 = ReadA1SheetPrefix(c);
    // The second corner may repeat the sheet, as in "Sheet1!A1:Sheet1!B2", but must not name
    // another one, since an area lies on a single sheet.
    if (!sheet2 || (!sheet2->empty() && !SameSheet(*sheet, *sheet2))) return std::nullopt;
    const auto corner = ReadCorner(c);
    if (!corner) return std::nullopt;
    second = *corner;
  } else if (!first->column || !first->row) {
    return std::nullopt;  // a lone "42" or "C" is no cell
  }
  const auto area = MakeArea(*first, second);
  if (!area) return std::nullopt;
  return SheetRef{std::move(*sheet), *area};
}

// "$Sheet1." / "$'Sheet 1'." / "." before an OpenDocument cell address.
std::optional<std::string> ReadOdfSheetPrefix(Cursor& c) {
  if (c.Take('.')) return std::string();
  const std::size_t start = c.pos;
  c.Take('$');
  if (c.Peek() == '\'') {
    auto sheet = ReadQuoted(c);
    if (!sheet || !c.Take('.') || sheet->empty()) return std::nullopt;
    return sheet;
  }
  std::size_t end = c.pos;
  while (end < c.text.size() && std::string_view(".:;~[]' ").find(c.text[end]) == std::string_view::npos) ++end;
  if (end < c.text.size() && c.text[end] == '.' && end > c.pos) {
    std::string sheet(c.text.substr(c.pos, end - c.pos));
    c.pos = end + 1;
    return sheet;
  }
  // Without a sheet name the "$" taken above belongs to the column, as in "$A$1", so it is given
  // back for ReadCorner.
  c.pos = start;
  return std::string();
}

std::optional<SheetRef> ReadOdfArea(Cursor& c) {
  auto sheet = ReadOdfSheetPrefix(c);
  if (!sheet) return std::nullopt;
  const auto first = ReadCorner(c);
  if (!first) return std::nullopt;
  Corner second = *first;
  if (c.Take(':')) {
    const auto sheet2 = ReadOdfSheetPrefix(c);
    if (!sheet2 || (!sheet2->empty() && !sheet->empty() && !SameSheet(*sheet, *sheet2))) return std::nullopt;
    // Either corner may carry the sheet; if only the second does, its name holds for the whole
    // area. In "$Sheet1.$A$1:.$C$5" the second prefix is empty and the first one counts.
    if (sheet->empty()) *sheet = *sheet2;
    const auto corner = ReadCorner(c);
    if (!corner) return std::nullopt;
    second = *corner;
  } else if (!first->column || !first->row) {
    return std::nullopt;
  }
  const auto area = MakeArea(*first, second);
  if (!area) return std::nullopt;
  return SheetRef{std::move(*sheet), *area};
}

}  // namespace

std::variant<SheetRef, RefProblem> ParseA1Reference(std::string_view text) {
  text = Trim(text);
  if (!text.empty() && text.front() == '=') text = Trim(text.substr(1));
  // Looked for before parsing, because "Sheet1!#REF!" would otherwise fail in ReadCorner and be
  // reported as no range instead of a deleted one.
  if (text.find("#REF!") != std::string_view::npos) return RefProblem::kDeleted;
  if (text.size() >= 2 && text.front() == '(' && text.back() == ')') text = Trim(text.substr(1, text.size() - 2));
  Cursor c{text};
  auto area = ReadA1Area(c);
  if (!area) return RefProblem::kNotRange;
  if (c.AtEnd()) return std::move(*area);
  // One further area is enough to tell a list; what follows it is not read. Other leftovers, as in
  // "A1+1", make the text a formula and no range.
  if (c.Take(',') && ReadA1Area(c)) return RefProblem::kMultipleAreas;
  return RefProblem::kNotRange;
}

// Accepts plain addresses and formula notation: "of:=[.A1:.B2]" loses "of:" and "=", then the
// brackets, and ReadOdfArea sees ".A1:.B2". The prefixes must go in this order, since "=" follows
// "of:".
std::variant<SheetRef, RefProblem> ParseOdfReference(std::string_view text) {
  text = Trim(text);
  const bool formula = text.substr(0, 3) == "of:";
  if (formula) text.remove_prefix(3);
  if (!text.empty() && text.front() == '=') text = Trim(text.substr(1));
  if (text.find("#REF!") != std::string_view::npos) return RefProblem::kDeleted;
  if (text.size() >= 2 && text.front() == '(' && text.back() == ')') text = Trim(text.substr(1, text.size() - 2));
  Cursor c{text};
  const bool bracket = c.Take('[');
  auto area = ReadOdfArea(c);
  if (!area || (bracket && !c.Take(']'))) return RefProblem::kNotRange;
  if (c.AtEnd()) return std::move(*area);
  // A union (OpenFormula "~") or a list of addresses.
  if (c.Take('~') || c.Take(';') || c.Take(' ')) {
    const bool bracket2 = c.Take('[');
    if (ReadOdfArea(c) && (!bracket2 || c.Take(']'))) return RefProblem::kMultipleAreas;
  }
  return RefProblem::kNotRange;
}

// Joins a parsed reference with the scope of its name to get a sheet index, and throws a Failure
// worded for the name if that is impossible.
NamedArea ResolveNamedArea(const NameEntry& entry, const std::variant<SheetRef, RefProblem>& parsed,
                           const std::vector<std::string>& sheets, std::string_view name) {
  if (const auto* problem = std::get_if<RefProblem>(&parsed)) throw Failure(RefProblemText(*problem, name));
  NamedArea area{std::get<SheetRef>(parsed), 0};
  std::optional<std::size_t> sheet;
  if (area.ref.sheet.empty()) {
    // A reference without a sheet lies on the sheet its name is scoped to; a workbook-wide name
    // offers none, so the area cannot be placed.
    if (entry.scope < 0) throw Failure(RefProblemText(RefProblem::kNotRange, name));
    sheet = static_cast<std::size_t>(entry.scope);
  } else {
    sheet = FindSheet(sheets, area.ref.sheet);
  }
  // Covers a sheet name that was not found as well as a scope beyond the list, so the returned
  // index is valid for sheets.
  if (!sheet || *sheet >= sheets.size()) throw Failure(RefProblemText(RefProblem::kSheetMissing, name));
  area.sheet = *sheet;
  return area;
}

}  // namespace fa3::workbook
