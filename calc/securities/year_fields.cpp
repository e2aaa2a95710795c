/*
 * Lays out the twenty year inputs and later reads them back as rows of label and text. The two
 * functions are tied together by kYearFieldIds: entry k stands for year k + 1 in both, so its
 * order decides which field belongs to which year.
 */
#include "calc/securities/year_fields.h"

#include "common/number_text.h"

namespace fa3 {

std::vector<ControlSpec> YearFields(int groupId, const char* caption, const char* labelPattern, int x, int y,
                                    unsigned kind) {
  std::vector<ControlSpec> controls;
  controls.push_back({groupId, ControlKind::Label, caption, {x, y, 300, 10}, 0, {}});
  for (int k = 0; k < 20; ++k) {
    // Fills column by column, five rows each: k = 7 (year 8) lands at x + 100, y + 44.
    const int cx = x + (k / 5) * 100;
    const int cy = y + 14 + (k % 5) * 15;
    const std::string label = FormatResult(labelPattern, k + 1);
    controls.push_back({kYearFieldIds[k],
                        ControlKind::Edit,
                        label,
                        {cx + 52, cy, 40, 12},
                        kRightAligned | kind,
                        {cx, cy + 2, 50, 10}});
  }
  return controls;
}

std::vector<std::pair<std::string, std::string>> YearTable(const Form& form) {
  std::vector<std::pair<std::string, std::string>> table;
  for (int k = 0; k < 20; ++k) table.emplace_back(FormatResult("Jahr %d:", k + 1), form.Text(kYearFieldIds[k]));
  return table;
}

}  // namespace fa3
