/*
 * Follows an annuity loan month by month and turns the months into texts, chart series and printed
 * pages. ReadStoredLoan supplies the figures, a caller packs them into a ScheduleRun, and
 * RunSchedule returns one LoanMonth per month for the output functions. MonthsUntilRepaid steps
 * through the debt on its own, without keeping the months, but shares MonthInterest. Nothing is
 * kept between calls. The arithmetic can end in infinity or NaN, so the residual text and the
 * charts test for that before they use a value.
 */
#include "calc/annuity/loan_schedule.h"

#include <algorithm>
#include <cmath>

#include "calc/annuity/annuity_engine.h"
#include "calc/annuity/annuity_form.h"
#include "common/number_text.h"

namespace fa3 {

void ShowStoredLoan(Form& form, const StoredLoan& loan) {
  using namespace stored_loan_ids;
  form.SetText(kVolume, loan.volumeText);
  form.SetText(kPayoutRate, loan.payoutText);
  form.SetText(kNominalRate, loan.nominalText);
  form.SetText(kTerm, loan.termText);
  form.SetText(kRepayment, loan.repaymentText);
  form.SetText(kRate, loan.rateText);
  form.SetText(kStoredResidual, loan.residualText);
}

std::string RepaymentTermText(const RepaymentTerm& term, const char* yearsFormat, const char* neverText) {
  switch (term.kind) {
    case RepaymentTerm::Kind::Months:
      // Divided as double, as whole numbers would drop the part year: 100 months are 8.33 years,
      // not 8.
      return FormatResult(yearsFormat, static_cast<double>(term.months) / 12);
    case RepaymentTerm::Kind::Never:
      return neverText;
    case RepaymentTerm::Kind::TooLong:
      return kRepaymentTooLongText;
    case RepaymentTerm::Kind::Undefined:
      break;
  }
  return kNotComputable;
}

StoredLoan ReadStoredLoan(const SettingsStore& store) {
  StoredLoan s;
  const auto text = [&](const char* key) { return store.ReadText(kAnnuitySection, key); };
  s.volumeText = text("kreditbetrag");
  s.payoutText = text("auszahlungskurs");
  s.nominalText = text("jnominal");
  s.termText = text("fschreibung");
  s.repaymentText = text("atilgung");
  s.rateText = text("rate");
  s.residualText = text("restschuld");
  s.volume = ToDecimal(s.volumeText);
  s.nominalRate = ToDecimal(s.nominalText);
  s.repayment = ToDecimal(s.repaymentText);
  s.rate = ToDecimal(s.rateText);
  s.residual = ToDecimal(s.residualText);
  s.term = ToWhole(s.termText);
  return s;
}

// A term of 10 gives 120 months and a term of 0 none. The cap comes before the multiplication, so
// a huge term is not itself multiplied by 12.
int32_t FollowedMonths(int32_t term) { return term < 1 ? 0 : 12 * std::min(term, kLongestFollowedTerm); }
bool TermTooLong(int32_t term) { return term > kLongestFollowedTerm; }

// A debt of 100000 at 6 percent costs about 500 a month under each rule; only the rounding on the
// way differs.
double MonthInterest(double residual, double nominalRate, InterestRule rule) {
  switch (rule) {
    case InterestRule::PlusOneFactor:
      return (nominalRate / 1200 + 1) * residual - residual;
    case InterestRule::MonthlyFactor: {
      const double q = 1 + nominalRate / 12 / 100;
      return residual * q - residual;
    }
    case InterestRule::Direct:
      return (nominalRate / 12 / 100) * residual;
  }
  return 0.0;
}

std::vector<LoanMonth> RunSchedule(const ScheduleRun& run) {
  std::vector<LoanMonth> out;
  out.reserve(static_cast<size_t>(std::max(run.months, 0)));
  double residual = run.volume;
  int32_t year = 1;  // the year whose special repayment falls due next
  for (int32_t k = 1; k <= run.months; ++k) {
    LoanMonth m;
    m.month = k;
    m.annuity = run.annuity;
    m.interest = MonthInterest(residual, run.nominalRate, run.interest);
    // Negative when the payment does not cover the interest; the debt then grows. The run does not
    // stop at zero either, so a repaid loan goes on into negative residuals.
    m.repayment = run.annuity - m.interest;
    // Due after the regular payment of month 12 * y + 1, not 12 * y; the last
    // year's after the last month, as its month 12 * y + 1 lies past the run.
    const int32_t dueMonth = 12 * year == run.months ? 12 * year : 12 * year + 1;
    // In a run of 24 months, year 1 is due in month 13 and year 2 in month 24. After that the due
    // month is 37, which the run does not reach.
    const bool due = year <= kSpecialYears && k == dueMonth;
    const double special = due && static_cast<size_t>(year) <= run.special.size()
                               ? static_cast<double>(run.special[static_cast<size_t>(year - 1)])
                               : 0.0;
    if (due && run.specialRule == SpecialRule::InRepayment) m.repayment = m.repayment + special;
    residual = residual - m.repayment;
    if (due && run.specialRule == SpecialRule::AfterPayment) residual = residual - special;
    if (due) ++year;
    m.residual = residual;
    out.push_back(m);
  }
  return out;
}

RepaymentTerm MonthsUntilRepaid(double volume, double nominalRate, double annuity, InterestRule rule) {
  using Kind = RepaymentTerm::Kind;
  // A debt below zero has no term to run; the count would come out negative.
  if (volume < 0.0) return {Kind::Undefined, 0};
  // Not above the first month's interest: the residual never falls below zero.
  if (!(annuity > volume * nominalRate / 1200)) return {Kind::Never, 0};
  // With a positive monthly factor the residual moves monotonically, so once
  // it stops falling it never will (a repayment lost in rounding, or growth).
  const bool monotone = nominalRate / 1200 + 1 > 0.0;
  double residual = volume;
  int64_t count = 0;
  // The loop ends with the first negative residual and so counts one step too many: 1000 at no
  // interest and 400 a month goes 600, 200, -200, which makes count 3 and the result 2.
  while (residual >= 0.0) {
    if (count >= kLongestRepaymentMonths) return {Kind::TooLong, 0};
    const double next = residual - (annuity - MonthInterest(residual, nominalRate, rule));
    ++count;
    // Must come before the next test, which NaN would also meet and which would report a loan that
    // never ends.
    if (std::isnan(next)) return {Kind::Undefined, 0};
    if (monotone && !(next < residual)) return {Kind::Never, 0};
    residual = next;
  }
  return {Kind::Months, count - 1};
}

// Values that are not finite are caught first, since minus infinity would pass for a repaid loan.
// A residual of exactly zero counts as repaid.
std::string ResidualText(double residual) {
  if (!std::isfinite(residual)) return kNotComputable;
  return residual <= 0.0 ? kRepaidText : FormatResult("%6.2f", residual);
}

// Rounds up: 120 months give (120 + 49) / 50 = 3 pages, and no months give 0.
int SchedulePageCount(size_t months) { return static_cast<int>((months + kMonthsPerPage - 1) / kMonthsPerPage); }

namespace {

PrintJob MakeSchedulePrintJob(SchedulePrintout printout) {
  PrintJob job;
  job.title = printout.jobName;
  // Taken before the printout is moved into drawPage, after which its months are gone from here.
  // The job then owns the data it draws and does not depend on the caller.
  const size_t count = printout.months.size();
  job.pageCount = [count](int, int) { return SchedulePageCount(count); };
  job.drawPage = [p = std::move(printout)](Canvas& canvas, int page, int width, int height) {
    const int top = height / 10;
    const int bottom = (height / 100) * 90;
    const int left = width / 10;
    const int right = (width / 100) * 90;
    const int column = (right - left) / 5;
    const int x[5] = {left, left + column, left + 2 * column, left + 3 * column, left + 4 * column};
    // For a height of 3508, top is 350, bottom 3150 and step 56, so the first row stands at 406
    // and the fiftieth at 3150.
    const int step = (bottom - top) / kMonthsPerPage;

    // Pages count from 0: with 120 months, page 2 draws the indexes 100 to 119. A page past the
    // end gets the headings and no rows.
    const size_t first = static_cast<size_t>(std::max(page, 0)) * kMonthsPerPage;
    const size_t last = std::min(first + kMonthsPerPage, p.months.size());
    int y = top + step;
    for (size_t k = first; k < last; ++k) {
      const LoanMonth& m = p.months[k];
      canvas.Text(x[0], y, FormatResult("%d", m.month));
      canvas.Text(x[4], y, AmountText("%.2f", m.annuity));
      canvas.Text(x[3], y, AmountText("%.2f", m.interest));
      canvas.Text(x[2], y, AmountText("%.2f", m.repayment));
      canvas.Text(x[1], y, AmountText("%.2f", m.residual));
      y += step;
    }
    const int headerY = (top / 4) * 3;
    canvas.Text(x[0], headerY, "Ende Monat");
    canvas.Text(x[1], headerY, "Restschuld");
    canvas.Text(x[2], headerY, "Tilgung");
    canvas.Text(x[3], headerY, "Zinsen");
    canvas.Text(x[4], headerY, "Annuität");
    canvas.Text(left, top / 2, p.title);
  };
  return job;
}

}  // namespace

void PrintSchedule(Form& form, SchedulePrintout printout) {
  if (printout.months.empty()) {
    form.Message(kNothingToPrint);
    return;
  }
  form.Print(MakeSchedulePrintJob(std::move(printout)), PrintMode::Dialog);
}

namespace {
double InCents(double value) { return std::round(value * 100.0) / 100.0; }
}  // namespace

ChartSeries ResidualSeries(const std::string& name, double volume, const std::vector<LoanMonth>& months) {
  ChartSeries series{name, {}};
  series.points.reserve(months.size() + 1);
  // Month 0 stands for the debt before the first payment, so 12 months give up to 13 points.
  if (std::isfinite(volume)) series.points.emplace_back(0.0, InCents(volume));
  for (const LoanMonth& m : months)
    if (std::isfinite(m.residual)) series.points.emplace_back(static_cast<double>(m.month), InCents(m.residual));
  return series;
}

Chart YearlyPaymentsChart(const std::vector<LoanMonth>& months) {
  Chart chart{ChartKind::StackedBars, "Zinsen und Tilgung je Jahr", "Jahr", "Betrag", {}};
  ChartSeries interest{"Zinsen", {}}, repayment{"Tilgung", {}};
  // 30 months give three bars, the last one summing 6 months.
  for (size_t first = 0; first < months.size(); first += 12) {
    double z = 0.0, t = 0.0;
    const size_t last = std::min(first + 12, months.size());
    for (size_t k = first; k < last; ++k) {
      z += months[k].interest;
      t += months[k].repayment;
    }
    // Ends the chart at the first year that cannot be computed; both series are left with the same
    // number of bars.
    if (!std::isfinite(z) || !std::isfinite(t)) break;
    const double year = static_cast<double>(first / 12 + 1);
    interest.points.emplace_back(year, InCents(z));
    repayment.points.emplace_back(year, InCents(t));
  }
  chart.series = {std::move(interest), std::move(repayment)};
  return chart;
}

}  // namespace fa3
