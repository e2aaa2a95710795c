#pragma once

// The three readers.  Each throws workbook::Failure (or a library exception,
// or std::bad_alloc) on failure; ReadNamedRangeFromBytes turns them into texts.
// Internal to fa3workbook; the fuzz harnesses and tests call them directly.

#include <string>
#include <string_view>

#include "workbook/named_range.h"

namespace fa3::workbook {

// Excel 97-2003: an OLE2 compound file holding a "Workbook" stream.
CellTable ReadXls(std::string_view file, const std::string& name);
// The BIFF8 record stream itself, as taken out of the compound file.
CellTable ReadBiff8(std::string_view stream, const std::string& name);

// Office Open XML spreadsheet (zip package).
CellTable ReadXlsx(std::string_view file, const std::string& name);

// OpenDocument spreadsheet (zip package).
CellTable ReadOds(std::string_view file, const std::string& name);

}  // namespace fa3::workbook
