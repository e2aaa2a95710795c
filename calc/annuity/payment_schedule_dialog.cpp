/*
 * Shows the stored loan's full payment schedule as a grid with two charts, and prints it on
 * request. OnOpen and the print command each read the settings and build the months through
 * Schedule, so both follow the same rules and nothing is kept in the dialog between them.
 */
#include "calc/annuity/payment_schedule_dialog.h"

#include "calc/annuity/annuity_engine.h"
#include "calc/annuity/loan_schedule.h"
#include "common/number_text.h"

namespace fa3 {
namespace {

using namespace payment_schedule_ids;
using K = ControlKind;

constexpr const char* kNoMonths =
    "Die gespeicherte Laufzeit ist kleiner als 1 Jahr.\n\nEs gibt keinen Zahlungsverlauf anzuzeigen.";
constexpr const char* kCutTerm =
    "Die gespeicherte Laufzeit ist länger als 1000 Jahre.\n\nDer Zahlungsverlauf zeigt nur die ersten 1000 Jahre.";

FormSpec MakeSpec() {
  FormSpec s{"payment_schedule", "Zahlungsverlauf Annuitäten- Hypothekendarlehen", 0, 600, 270, {}};
  s.controls = {
      {kGrid, K::Grid, "", {10, 10, 275, 185}, 0, {}},
      {kOk, K::Button, "OK", {290, 10, 50, 14}, kDefaultButton | kClosesDialog, {}},
      {kCancel, K::Button, "Abbrechen", {290, 27, 50, 14}, kClosesDialog, {}},
      {kPrint, K::Button, "Drucken", {290, 55, 50, 15}, 0, {}},
      {kResidualChart, K::Chart, "", {345, 10, 245, 125}, 0, {}},
      {kYearsChart, K::Chart, "", {345, 140, 245, 125}, 0, {}},
  };
  return s;
}

// Works out the rate from the stored volume, interest and repayment instead of taking the stored
// rate. No special amounts are set, so the run contains regular payments alone.
std::vector<LoanMonth> Schedule(const StoredLoan& loan) {
  ScheduleRun run;
  run.volume = loan.volume;
  run.nominalRate = loan.nominalRate;
  run.annuity = ComputeMonthlyRate(loan.volume, loan.nominalRate, loan.repayment);
  run.months = FollowedMonths(loan.term);
  run.interest = InterestRule::PlusOneFactor;
  return RunSchedule(run);
}

}  // namespace

const FormSpec& CPaymentScheduleDlg::Table() const { return PaymentScheduleDlgSpec(); }

void CPaymentScheduleDlg::OnOpen(Form& form) {
  const StoredLoan loan = ReadStoredLoan(form.Settings());
  const std::vector<LoanMonth> months = Schedule(loan);
  // The grid is sized first: cells exist only within it.
  form.SetGridSize(kGrid, static_cast<int>(months.size()) + 2, 5);
  form.SetColumnWidth(kGrid, 1, kScheduleVolumeColumnTwips);
  // Row 1 is the state before the first payment and shows the volume as the user typed it.
  form.SetCell(kGrid, 1, 1, loan.volumeText);
  for (const LoanMonth& m : months) {
    // Row 0 holds the headings and row 1 the starting volume, so month 1 goes to row 2. That is
    // why the grid has two rows more than months: 120 months need 122 rows, the last with index
    // 121.
    const int row = m.month + 1;
    form.SetCell(kGrid, row, 0, FormatResult("%d", m.month));
    form.SetCell(kGrid, row, 4, AmountText("%.2f", m.annuity));
    form.SetCell(kGrid, row, 3, AmountText("%.2f", m.interest));
    form.SetCell(kGrid, row, 2, AmountText("%.2f", m.repayment));
    form.SetCell(kGrid, row, 1, AmountText("%.2f", m.residual));
  }
  const char* headers[5] = {"Monat", "Restschuld", "Tilgung", "Zinsen", "Annuität"};
  for (int c = 0; c < 5; ++c) form.SetCell(kGrid, 0, c, headers[c]);

  Chart residual{ChartKind::Line, "Restschuld", "Monat", "Restschuld", {}};
  residual.series.push_back(ResidualSeries("Restschuld", loan.volume, months));
  form.SetChart(kResidualChart, std::move(residual));
  form.SetChart(kYearsChart, YearlyPaymentsChart(months));

  // Told last, when grid and charts are already filled. An empty schedule still shows its headings
  // and the volume.
  if (months.empty())
    form.Message(kNoMonths);
  else if (TermTooLong(loan.term))
    form.Message(kCutTerm);
}

void CPaymentScheduleDlg::OnCommand(Form& form, int id) {
  if (id != kPrint) return;
  // Read again, so the printout follows the settings at this moment and not the cells of the grid.
  const StoredLoan loan = ReadStoredLoan(form.Settings());
  SchedulePrintout printout{"Finaro Druckauftrag (Zahlungsverlauf)", "Zahlungsverlauf Annuitäten- hypothekendarlehen",
                            Schedule(loan)};
  // A cancelled print dialog prints nothing and leaves the window as it was.
  PrintSchedule(form, std::move(printout));
}

const FormSpec& PaymentScheduleDlgSpec() {
  // One table for all windows of this kind, built on first use; the reference stays valid until
  // the program ends.
  static const FormSpec table = MakeSpec();
  return table;
}

std::unique_ptr<FormLogic> MakePaymentScheduleDlg() { return std::make_unique<CPaymentScheduleDlg>(); }

}  // namespace fa3
