#pragma once
#include <memory>
#include <vector>

#include "calc/savings/savings_engine.h"
#include "forms/form.h"

namespace fa3 {

namespace savings_course_ids {
inline constexpr int kOk = 1;
inline constexpr int kGrid = 1003;
inline constexpr int kCapitalChart = 1100;
}  // namespace savings_course_ids

// One row of the savings plan's course: the plan cut to the first `months`.
struct SavingsYear {
  int year = 0;
  std::int32_t months = 0;
  double paidIn = 0.0;    // start capital and the payments so far
  double interest = 0.0;  // interest so far ("Summe Zinsen" of the cut plan)
  double capital = 0.0;   // "Endkapital" of the cut plan
};
// Most rows a course lists; a longer plan lists every few years, always its last.
inline constexpr int kMaxCourseRows = 1000;

// Year by year, each row the plan's own calculation with the term cut to
// 12 * year months (the last to the whole term), so the last row is the plan's result.
std::vector<SavingsYear> SavingsCourse(const SavingsInputs& in);

// The window "Verlauf": the course as a grid and the capital as a chart.
std::unique_ptr<FormLogic> MakeSavingsCourseDlg(const SavingsInputs& in);
const FormSpec& SavingsCourseDlgSpec();

}  // namespace fa3
