#pragma once

// The order in which a reader meets a form's controls, which is the order
// Tab walks them and a screen reader reads them. The tables list a form
// block by block (fields, results, buttons), which is how a form is read;
// two kinds of entry are out of place in them and are moved:
// - a button standing right beside another control on its row (the "?"
//   beside a field) is read right after that control;
// - buttons and check boxes listed one after another in one column are read
//   from top to bottom.

#include <vector>

#include "forms/form_table.h"

namespace fa3 {

std::vector<const ControlSpec*> ReadingOrder(const FormSpec& form);

}  // namespace fa3
