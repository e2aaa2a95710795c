/*
 * Computes how a savings plan develops over the years and shows it in a dialog. SavingsCourse
 * reruns CalculateSavings with the term cut shorter for each row, and the dialog's OnOpen turns
 * the rows into grid cells and two chart lines. The rows carry no verdict, so the inputs should
 * already have passed CalculateSavings with Ok, as SavingsForm checks before it opens the dialog.
 */
#include "calc/savings/savings_course_dialog.h"

#include <algorithm>
#include <cmath>

#include "common/number_text.h"
#include "forms/table_export.h"

namespace fa3 {
namespace {

using namespace savings_course_ids;
using K = ControlKind;

FormSpec MakeSpec() {
  FormSpec s{"savings_course", "Verlauf", 0, 560, 240, {}};
  s.controls = {
      {kGrid, K::Grid, "", {10, 10, 230, 205}, 0, {}},
      {kCapitalChart, K::Chart, "", {250, 10, 300, 205}, 0, {}},
      {kOk, K::Button, "OK", {500, 221, 50, 14}, kDefaultButton | kClosesDialog, {}},
  };
  return s;
}

class SavingsCourseDlg : public FormLogic {
 public:
  explicit SavingsCourseDlg(const SavingsInputs& in) : in_(in) {}
  const FormSpec& Table() const override { return SavingsCourseDlgSpec(); }

  void OnOpen(Form& form) override {
    const std::vector<SavingsYear> rows = SavingsCourse(in_);
    // One row more than the data, because row 0 holds the headers.
    form.SetGridSize(kGrid, static_cast<int>(rows.size()) + 1, 4);
    // The interest is the running total up to the year.
    const char* headers[4] = {"Jahr", "Eingezahlt", "Zinsen bisher", "Kapital"};
    for (int c = 0; c < 4; ++c) {
      form.SetCell(kGrid, 0, c, headers[c]);
      form.SetColumnWidth(kGrid, c, c == 0 ? 700 : 1300);
    }
    Chart chart{ChartKind::Line, "Kapital", "Jahr", "Betrag", {{"Kapital", {}}, {"Eingezahlt", {}}}};
    // Month 0 has no row in the grid; both lines start there at the start capital. Series 0 is the
    // capital and series 1 the money paid in, as listed in the chart above.
    chart.series[0].points.emplace_back(0.0, in_.startCapital);
    chart.series[1].points.emplace_back(0.0, in_.startCapital);
    int row = 1;
    for (const SavingsYear& y : rows) {
      const std::string capital = AmountText("%.2f", y.capital);
      const std::string paidIn = AmountText("%.2f", y.paidIn);
      form.SetCell(kGrid, row, 0, FormatResult("%d", y.year));
      form.SetCell(kGrid, row, 1, paidIn);
      form.SetCell(kGrid, row, 2, AmountText("%.2f", y.interest));
      form.SetCell(kGrid, row, 3, capital);
      // The chart shows the grid's figures; a cut year is a fraction.
      const double at = static_cast<double>(y.months) / 12.0;
      // The value is read back from the cell's text, so it has the same rounding. A text that
      // gives no number leaves a gap in the line but keeps its grid row.
      if (const auto shown = CellNumber(capital)) chart.series[0].points.emplace_back(at, *shown);
      if (const auto shown = CellNumber(paidIn)) chart.series[1].points.emplace_back(at, *shown);
      ++row;
    }
    form.SetChart(kCapitalChart, std::move(chart));
  }

 private:
  // A copy, so the dialog does not depend on the caller's inputs staying alive.
  SavingsInputs in_;
};

}  // namespace

std::vector<SavingsYear> SavingsCourse(const SavingsInputs& in) {
  std::vector<SavingsYear> rows;
  if (in.termMonths <= 0) return rows;
  // Rounds a started year up: 30 months make 3 years.
  const int years = (in.termMonths + 11) / 12;
  // Rounds up as well, to stay within kMaxCourseRows: 2500 years give a step of 3 and 834 rows.
  const int step = (years + kMaxCourseRows - 1) / kMaxCourseRows;
  // Running up to years + step lets the last pass overshoot, and the min calls pull it back to the
  // full term. With 2500 years the last pass has year 2502 and yields the row for 2500.
  for (int year = step; year < years + step; year += step) {
    SavingsInputs cut = in;
    // A plan of 30 months is cut to 12, 24 and 30. With yearly crediting a valid term is whole
    // years, and so is every cut.
    cut.termMonths = std::min(in.termMonths, 12 * std::min(year, years));
    const SavingsResult res = CalculateSavings(cut);
    SavingsYear row;
    row.year = std::min(year, years);
    row.months = cut.termMonths;
    row.paidIn = in.startCapital + in.monthlyPayment * cut.termMonths;
    row.interest = res.interest;
    row.capital = res.finalCapital;
    rows.push_back(row);
  }
  return rows;
}

std::unique_ptr<FormLogic> MakeSavingsCourseDlg(const SavingsInputs& in) {
  return std::make_unique<SavingsCourseDlg>(in);
}

const FormSpec& SavingsCourseDlgSpec() {
  static const FormSpec table = MakeSpec();
  return table;
}

}  // namespace fa3
