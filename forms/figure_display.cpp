#include "forms/figure_display.h"

#include "common/number_text.h"

namespace fa3 {

std::string ShownFieldText(const ControlSpec& control, const std::string& held, bool german) {
  const bool figure = control.kind == ControlKind::Result && !(control.flags & kMultiLine);
  return german && figure ? GermanFigures(held) : held;
}

std::string ShownCellText(int row, const std::string& held, bool german) {
  return german && row > 0 ? GermanFigures(held) : held;
}

}  // namespace fa3
