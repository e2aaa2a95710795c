#pragma once

#include <string>
#include <string_view>

namespace fa3::workbook {

// The "Workbook" (or "Book") stream of an OLE2 compound file; throws Failure
// when the file is damaged or holds no Excel workbook. A build without a
// compound-file reader throws Failure naming the formats it reads.
std::string WorkbookStream(std::string_view file);

}  // namespace fa3::workbook
