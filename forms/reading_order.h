#pragma once

// The order in which a reader meets a form's controls, which is the order
// Tab walks them and a screen reader reads them. The tables list a form
// block by block (fields, results, buttons), which is how a form is read;
// two kinds of entry are out of place in them and are moved:
// - a button standing right beside another control on its row (the "?"
//   beside a field) is read right after that control;
// - buttons and check boxes listed one after another in one column are read
//   from top to bottom;
// - where a form names its columns, like controls listed row by row are read
//   column by column (one offer's results, then the next offer's).

#include <vector>

#include "forms/form_table.h"

namespace fa3 {

std::vector<const ControlSpec*> ReadingOrder(const FormSpec& form);

// The control a button stands right beside on its row (the field of a "?"),
// or null.
const ControlSpec* BesideOf(const FormSpec& form, const ControlSpec& button);

// Where a form names its columns (FormSpec::columnName): the column (0 for
// the leftmost) of a control that shares its label and kind with others
// along its row, else -1.
int ColumnOf(const FormSpec& form, const ControlSpec& control);

}  // namespace fa3
