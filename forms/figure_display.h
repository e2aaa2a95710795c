#pragma once
// How a face shows what a form holds. The form keeps its figures as the
// program writes them ("1510.42"); with the German display on, a face shows
// a single-line result field and the cells of a grid below its header row the
// German way ("1.510,42"). Files, settings and exports take what the form
// holds, never what is shown.
#include <string>

#include "forms/form.h"
#include "forms/form_table.h"

namespace fa3 {

std::string ShownFieldText(const ControlSpec& control, const std::string& held, bool german);
std::string ShownCellText(int row, const std::string& held, bool german);

// The same pages, their figures drawn the German way (a printed short report
// or schedule with the German display on).
PrintJob WithGermanFigures(PrintJob job);

}  // namespace fa3
