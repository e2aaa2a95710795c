// A build without libgsf (the browser's): .xls workbooks are named as
// unreadable, with the formats that are read.

#include "workbook/ole2_container.h"

#include "workbook/workbook_common.h"

namespace fa3::workbook {

std::string WorkbookStream(std::string_view) {
  throw Failure(
      "Arbeitsmappen im Format .xls (Excel 97-2003) kann diese Ausgabe nicht lesen. Sie liest Arbeitsmappen im "
      "Format .xlsx und .ods; bitte die Arbeitsmappe in einem dieser Formate speichern.");
}

}  // namespace fa3::workbook
