#pragma once

// Pieces shared by the three workbook readers.  Internal to fa3workbook.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "workbook/named_range.h"

#include "common/cp1252.h"

namespace fa3::workbook {

// A reader gives up by throwing Failure with the German text the user reads.
class Failure : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// "Die Arbeitsmappe ist beschädigt: <detail>."
[[noreturn]] void ThrowDamaged(std::string_view detail);

// Largest sheets of the formats read (Excel 2007 and later, LibreOffice).
inline constexpr std::uint32_t kMaxRows = 1'048'576;
inline constexpr std::uint32_t kMaxColumns = 16'384;

// A rectangle of cells, 0-based, both corners inclusive.
struct Area {
  std::uint32_t first_row = 0;
  std::uint32_t first_column = 0;
  std::uint32_t last_row = 0;
  std::uint32_t last_column = 0;
};

// The table's texts may hold at most this many bytes together: one long text
// repeated over many cells must not exhaust the memory.
inline constexpr std::size_t kMaxRangeTextBytes = std::size_t{256} << 20;
// A single cell's text may hold at most this many bytes.
inline constexpr std::size_t kMaxCellTextBytes = std::size_t{16} << 20;

// Gathers the cells of one area into a CellTable as they are read, in any
// order; later cells overwrite earlier ones.
class RangeCollector {
 public:
  RangeCollector(Area area, std::string range_name);

  bool Contains(std::uint64_t row, std::uint64_t column) const {
    return row >= area_.first_row && row <= area_.last_row && column >= area_.first_column &&
           column <= area_.last_column;
  }
  const Area& area() const { return area_; }
  const std::string& range_name() const { return range_name_; }

  // Empty texts are not stored; they neither extend the table nor overwrite.
  void Set(std::uint64_t row, std::uint64_t column, std::string text);
  // The same text in every cell from (first_row, first_column) to
  // (last_row, last_column), all inside the range: kept once, but each cell
  // counts it against the range's text limit.
  void SetSpan(std::uint64_t first_row, std::uint64_t last_row, std::uint64_t first_column, std::uint64_t last_column,
               std::string text);
  // A number is kept as itself; it reads as FormatNumber writes it.
  void SetNumber(std::uint64_t row, std::uint64_t column, double value);

  CellTable Take();

 private:
  // Whether the cell is inside the range; refuses a table grown too large.
  bool Admit(std::uint64_t row, std::uint64_t column);

  Area area_;
  std::string range_name_;
  CellRows rows_;
  std::size_t text_bytes_ = 0;
};

// The error for a range of more than kMaxRangeCells cells.
[[noreturn]] void ThrowRangeTooLarge(std::string_view range_name);

// The error for a cell text longer than kMaxCellTextBytes.
[[noreturn]] void ThrowCellTextTooLong(std::string_view range_name);
// The error for a name whose definition is longer than kMaxCellTextBytes.
[[noreturn]] void ThrowNameTooLong(std::string_view name);

// Cell values as texts.
std::string FormatNumber(double value);
std::string FormatBool(bool value);
// Serial day number (days since 1899-12-30) of an ISO 8601 date or date-time
// ("2024-01-31", "2024-01-31T12:00:00.5"); nullopt if it is none.
std::optional<double> SerialFromIsoDate(std::string_view text);
// Fraction of a day of an ISO 8601 duration like "PT12H30M00S".
std::optional<double> SerialFromIsoDuration(std::string_view text);
// Parses a decimal number written by a spreadsheet file ("1000", "1E-3").
std::optional<double> ParseFileNumber(std::string_view text);

// Case folding for name comparison: ASCII and the Latin-1 letters.
std::string FoldCase(std::string_view text);

using fa3::AppendUtf8;

// A defined name as found in a workbook; `scope` is the 0-based sheet index
// of a sheet-local name, or -1 for a workbook-wide one.
struct NameEntry {
  std::string name;
  int scope = -1;
  std::size_t payload = 0;  // the reader's index of the definition
};

// What a workbook may make the reader hold besides the range's cells: no
// more sheets than a spreadsheet program makes, and of the defined names
// only those that are the wanted one (one per sheet and one workbook-wide,
// at most).  More is a damaged or hostile file, refused with a clear text.
inline constexpr std::size_t kMaxSheets = 10'000;
// Throws Failure when a workbook declares its sheet number `count` beyond kMaxSheets.
void CheckSheetCount(std::size_t count);
// Keeps the definitions of one name while a workbook's names are read.
class WantedNames {
 public:
  explicit WantedNames(std::string_view wanted) : wanted_(wanted), folded_(FoldCase(wanted)) {}
  // Whether a name found is the wanted one and must be kept; throws Failure
  // when it is defined more often than any workbook can.
  bool Keep(std::string_view name);

 private:
  std::string wanted_;
  std::string folded_;
  std::size_t kept_ = 0;
};

// Picks the definition of `wanted`: the workbook-wide one, else the one of the
// first sheet in sheet order; nullptr if there is none.
const NameEntry* PickName(const std::vector<NameEntry>& names, std::string_view wanted);

// Why a name's definition is not one area.
enum class RefProblem { kNotRange, kMultipleAreas, kDeleted, kSheetMissing };

// A parsed reference: sheet name (empty if the text names none) and area.
struct SheetRef {
  std::string sheet;
  Area area;
};

// Parses a name's definition in Excel A1 notation ("Sheet1!$A$1:$C$14",
// "'O''Brien'!A1:C3", "Sheet1!$A:$C").
std::variant<SheetRef, RefProblem> ParseA1Reference(std::string_view text);
// Parses an OpenDocument cell range address ("$'O''Brien'.$A$1:.$C$14") or an
// OpenFormula expression "of:=[$Sheet1.$A$1:.$C$3]".
std::variant<SheetRef, RefProblem> ParseOdfReference(std::string_view text);

// The German text for a name that is no single area.
std::string RefProblemText(RefProblem problem, std::string_view name);

// The area a defined name denotes and the index of its sheet among `sheets`;
// a reference without a sheet belongs to the sheet the name is scoped to.
// Throws Failure for a name that is no area of an existing sheet.
struct NamedArea {
  SheetRef ref;
  std::size_t sheet = 0;
};
NamedArea ResolveNamedArea(const NameEntry& entry, const std::variant<SheetRef, RefProblem>& parsed,
                           const std::vector<std::string>& sheets, std::string_view name);
std::string NameMissingText(std::string_view name);

// Finds `sheet` among `sheets` (exact name first, then without regard to case).
std::optional<std::size_t> FindSheet(const std::vector<std::string>& sheets, std::string_view sheet);

}  // namespace fa3::workbook
