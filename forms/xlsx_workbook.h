#pragma once
#include <optional>
#include <string>

#include "forms/table_export.h"

namespace fa3 {

// The bytes of an .xlsx workbook holding the table (written by libxlsxwriter),
// or the German reason it could not be made.
std::optional<std::string> XlsxBytes(const ExportTable& table, std::string& bytes);

}  // namespace fa3
