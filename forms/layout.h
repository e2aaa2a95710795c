#pragma once

// Helpers for writing a form's control table in dialog units: a column of
// labelled fields and a column of command buttons.

#include <optional>
#include <span>

#include "forms/form_table.h"

namespace fa3 {

// Fields at fieldX, each with its label at labelX, two units lower so that
// the texts line up.
struct FieldColumn {
  int fieldX = 0;
  int fieldWidth = 0;
  int labelWidth = 0;
  int labelX = 10;

  ControlSpec Shown(int id, ControlKind kind, const char* label, int y, unsigned flags) const {
    return {id, kind, label, {fieldX, y, fieldWidth, 12}, flags, {labelX, y + 2, labelWidth, 10}};
  }
  // An editable number, right-aligned.
  ControlSpec Input(int id, const char* label, int y, unsigned extra = 0) const {
    return Shown(id, ControlKind::Edit, label, y, kRightAligned | extra);
  }
  // A read-only result with a border, right-aligned.
  ControlSpec Outcome(int id, const char* label, int y) const {
    return Shown(id, ControlKind::Result, label, y, kReadOnly | kBorder | kRightAligned);
  }
  // A drop-down list; height is that of the opened list.
  ControlSpec Choice(int id, const char* label, int y, int width, int height, unsigned extra = 0) const {
    return {id, ControlKind::DropList, label, {fieldX, y, width, height}, extra, {labelX, y + 2, labelWidth, 10}};
  }
};

// Command buttons of the usual size, one below the other at x.
struct ButtonColumn {
  int x = 0;
  int width = 110;

  ControlSpec Button(int id, const char* caption, int y, unsigned flags = 0) const {
    return {id, ControlKind::Button, caption, {x, y, width, 20}, flags, {}};
  }
};

// A small read-only figure with its label to the left, from labelX to just
// before the field (the secondary windows' tables of figures).
inline ControlSpec FigureAt(int id, const char* label, int labelX, int fieldX, int y, int width = 40) {
  return {id,
          ControlKind::Result,
          label,
          {fieldX, y, width, 12},
          kReadOnly | kBorder,
          {labelX, y + 2, fieldX - labelX - 4, 10}};
}

// Rows of like fields one below the other from firstY, 14 units apart (the
// columns of offers or loans): the y of field's row, if it is one of them.
inline std::optional<int> RowTop(std::span<const int> rows, int firstY, int field) {
  for (size_t r = 0; r < rows.size(); ++r)
    if (rows[r] == field) return firstY + 14 * static_cast<int>(r);
  return std::nullopt;
}

}  // namespace fa3
