#pragma once

// Reads one named cell range of a spreadsheet workbook as a table of texts.
// The workbook kind is told by its content, not its extension: an OLE2
// compound file is Excel 97-2003 (.xls, BIFF8), a zip package with
// [Content_Types].xml is Office Open XML (.xlsx), a zip package whose
// mimetype is an OpenDocument spreadsheet is .ods.

#include <cstddef>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "workbook/cell_rows.h"

namespace fa3 {

// Row 0 holds the headings as they stand in the range; every row has the same
// number of cells.  The table runs from the range's top-left cell to the last
// row and the last column of the range that hold a non-empty cell; cells
// outside the range are never read, empty cells inside it are "".
//
// Cell texts (UTF-8):
// - numbers in their shortest exact decimal form with a full stop: "1000",
//   "0.1", "-3", "1100.5"; below 1e-6 and from 1e21 on in exponent form
//   ("1e-07", "1e+21"); dates and times as their serial day number;
// - booleans as "WAHR" / "FALSCH", as German spreadsheet programs show them;
// - error values as in the file, e.g. "#DIV/0!";
// - formula cells as their cached result;
// - texts as they are.
struct CellTable {
  CellRows rows;
};

// The table may hold at most this many cells (rows times columns).
inline constexpr std::size_t kMaxRangeCells = 10'000'000;

// Reads the range `name` (compared without regard to case) of the workbook at
// `path`.  A workbook-wide name wins over names scoped to one sheet; without
// one, the first sheet (in sheet order) that defines the name is taken.  A
// name must denote one rectangular area: a constant, a formula or a list of
// several areas is refused.
// Returns the table or a German error text; never throws.
std::variant<CellTable, std::string> ReadNamedRange(const std::string& path, const std::string& name);

// The same on the bytes of a workbook file already in memory.
std::variant<CellTable, std::string> ReadNamedRangeFromBytes(std::string_view bytes, const std::string& name);

// Column indices of the three columns the cash-flow solver needs.
struct FinaroColumns {
  std::size_t running_number = 0;  // "Laufende Nummer"
  std::size_t outlay = 0;          // "Zahlung HIN"
  std::size_t inflow = 0;          // "Zahlung ZURÜCK"
};

// Looks the three headings up in row 0 of `table` (exact text, any order,
// among other columns; the first of equal headings counts).  Returns the
// indices or an error text naming the first missing column and the range.
std::variant<FinaroColumns, std::string> FindFinaroColumns(const CellTable& table, const std::string& range_name);

}  // namespace fa3
