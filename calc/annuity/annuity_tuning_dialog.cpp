/*
 * Shows what a different monthly payment would do to the loan last stored in the settings. Opening
 * the window and pressing the restore button take the same path: the stored loan is shown, its
 * payment goes into the one editable field and the calculation follows at once. That calculation
 * takes only the payment from the window and reads volume, interest and term from the settings
 * again. Two separate runs give the residual after the stored term and the time until full
 * repayment.
 */
#include "calc/annuity/annuity_tuning_dialog.h"

#include <array>
#include <cmath>

#include "calc/annuity/loan_schedule.h"
#include "common/number_text.h"
#include "forms/input_check.h"
#include "forms/layout.h"

namespace fa3 {
namespace {

using namespace annuity_tuning_ids;
using K = ControlKind;

ControlSpec Intro(int id, const char* text, int y, int height) {
  return {id, K::Label, text, {20, y, 350, height}, kMultiLine, {}};
}

// Labels run from 20 to 220 and fields from 225 to 360. The annuity edit in MakeSpec repeats these
// numbers by hand, so moving the column means changing both.
constexpr FieldColumn kColumn{.fieldX = 225, .fieldWidth = 135, .labelWidth = 200, .labelX = 20};

FormSpec MakeSpec() {
  FormSpec s{"annuity_tuning", "Vorgegebene Annuität", 0, 447, 241, {}};
  s.controls = {
      Intro(kIntro1, "Die Laufzeit und die Restschuld eines Darlehens hängt maßgeblich von folgenden Faktoren ab:", 10,
            12),
      Intro(kIntro2,
            "Dem Zinsatz: Dieser ist marktabhängig und kann nur durch entsprechende Vergleiche optimiert werden.", 25,
            12),
      Intro(kIntro3,
            "Der Tilgung: Diese kann in gewissen Spielräumen selbst angepaßt werden. Die (anfängliche) Tilgung ist "
            "abhängig von der Rate (Annuität).",
            40, 18),
      Intro(kIntro4,
            "Ausgehend von einer Basisanalyse können Sie innerhalb dieses Menü's ein gewisses \"Tuning\" vornehmen, "
            "um die Laufzeit eines Darlehens genauer zu bestimmen, oder aber zu gewissen Zeitpunkten geziehlte "
            "Restschulden festzulegen.",
            60, 40),
      FigureAt(kVolume, "Kreditvolumen in aktueller Währung:", 20, 150, 110),
      FigureAt(kPayoutRate, "Auszahlungskurs in %:", 20, 150, 120),
      FigureAt(kNominalRate, "Jahresnominalzins in % p.a.:", 20, 150, 130),
      FigureAt(kTerm, "Laufzeit in Jahren:", 20, 150, 140),
      FigureAt(kRepayment, "Tilgung anfänglich in %:", 20, 150, 150),
      FigureAt(kRate, "Rate (Annuität):", 225, 311, 110, 70),
      FigureAt(kStoredResidual, "Restschuld:", 225, 311, 120, 70),
      {kAnnuity,
       K::Edit,
       "Annuität:",
       {225, 165, 135, 14},
       kRightAligned | kDigitsOnly | kAmountInput,
       {20, 170, 200, 10}},
      kColumn.Outcome(kResidual, "Restschuld:", 185),
      kColumn.Outcome(kTheoreticalTerm, "Theoretische Laufzeit:", 200),
      kColumn.Outcome(kInitialRepayment, "Dies entspricht einer anfänglichen Tilgung:", 215),
      {kCalculate, K::Button, "Rechnen", {390, 10, 50, 14}, kDefaultButton, {}},
      {kCancel, K::Button, "Abbrechen", {390, 27, 50, 14}, kClosesDialog, {}},
      {kRestore, K::Button, "Hole\nAusgangs-\nwerte", {390, 45, 50, 30}, kMultiLine, {}},
  };
  return s;
}

}  // namespace

const FormSpec& CAnnuityTuningDlg::Table() const { return AnnuityTuningDlgSpec(); }

void CAnnuityTuningDlg::OnOpen(Form& form) { Restore(form); }

void CAnnuityTuningDlg::OnCommand(Form& form, int id) {
  if (id == kCalculate)
    Calculate(form);
  else if (id == kRestore)
    Restore(form);
}

// The payment is written with two decimals and Calculate reads it back from the field, so the
// results rest on the rounded figure: a stored 1234.567 counts as 1234.57.
void CAnnuityTuningDlg::Restore(Form& form) {
  const StoredLoan loan = ReadStoredLoan(form.Settings());
  ShowStoredLoan(form, loan);
  form.SetText(kAnnuity, FormatResult("%6.2f", loan.rate));
  Calculate(form);
}

void CAnnuityTuningDlg::Calculate(Form& form) {
  const StoredLoan loan = ReadStoredLoan(form.Settings());
  const double volume = loan.volume;
  const double rate = loan.nominalRate;
  // No character check; a text that is no number is named instead of computed.
  if (RefuseUnreadable(form, CheckKind::MessageBox, std::array{kAnnuity})) return;
  const double annuity = LenientDecimal(ReadField(form, kAnnuity).converted);

  // Tested before the run because FollowedMonths caps the term, and the residual at the cap would
  // otherwise pass for the one at the end of the term.
  if (TermTooLong(loan.term)) {
    form.SetText(kResidual, kTermTooLongText);
  } else {
    ScheduleRun run;
    run.volume = volume;
    run.nominalRate = rate;
    run.annuity = annuity;
    run.months = FollowedMonths(loan.term);
    run.interest = InterestRule::MonthlyFactor;
    const auto months = RunSchedule(run);
    // A term below one year gives no months, and back() needs at least one; the debt is then still
    // the whole volume.
    form.SetText(kResidual, ResidualText(months.empty() ? volume : months.back().residual));
  }

  // The annuity minus the first month's interest, as a yearly percentage of V.
  if (volume <= 0.0) {
    form.SetText(kInitialRepayment, kNoVolume);
  } else {
    // With a volume of 100000, 6 percent and a payment of 600, the first month's interest is 500;
    // the other 100 make 100 / 100000 * 1200 = 1.2 percent.
    const double repayment = (annuity - volume * rate / 1200) / volume * 1200;
    // NaN fails the comparison with zero and would end up formatted as a number, so this test
    // comes first.
    if (!std::isfinite(repayment))
      form.SetText(kInitialRepayment, kNotComputable);
    else if (repayment < 0.0)
      form.SetText(kInitialRepayment, kAnnuityTooSmall);
    else
      form.SetText(kInitialRepayment, FormatResult("%6.2f", repayment));
  }

  // Does not depend on the stored term, so it is filled even when the residual is not computed. A
  // volume of zero goes through: a payment above zero then gives 0.00 years.
  form.SetText(kTheoreticalTerm,
               volume < 0.0 ? std::string(kNoVolume)
                            : RepaymentTermText(MonthsUntilRepaid(volume, rate, annuity, InterestRule::MonthlyFactor),
                                                "%6.2f Jahre", kAnnuityNeverRepays));
}

const FormSpec& AnnuityTuningDlgSpec() {
  static const FormSpec table = MakeSpec();
  return table;
}

std::unique_ptr<FormLogic> MakeAnnuityTuningDlg() { return std::make_unique<CAnnuityTuningDlg>(); }

}  // namespace fa3
