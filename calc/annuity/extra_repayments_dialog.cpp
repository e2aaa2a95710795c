/*
 * Shows how yearly extra payments lower the residual of the stored loan, as a figure, a chart, a
 * CSV file and a printout. Each path takes the loan from the settings and the 25 amounts from the
 * form, then runs the schedule through the local Run. Calculate fills the result field and the
 * chart and leaves the month lines in csv_, the only state the dialog keeps. Export calculates
 * first and writes those lines; Print makes its own run with a different booking and does not use
 * csv_.
 */
#include "calc/annuity/extra_repayments_dialog.h"

#include <filesystem>

#include "calc/annuity/annuity_engine.h"
#include "calc/annuity/loan_schedule.h"
#include "common/atomic_file.h"
#include "common/cp1252.h"
#include "common/number_text.h"
#include "common/product.h"
#include "forms/input_check.h"
#include "forms/shared_settings.h"
#include "forms/layout.h"

namespace fa3 {
namespace {

using namespace special_repayment_ids;
using K = ControlKind;

FormSpec MakeSpec() {
  FormSpec s{"special_repayments", "Sondertilgungen berücksichtigen", 0, 512, 377, {}};
  s.controls = {
      {kIntro,
       K::Label,
       "Auf der Grundlage der Rahmenbedingungen können Sie die Restschuld eines Annuitätendarlehens bei "
       "jährlichen Sonderzahlungen (Sondertilgungen) berechnen.\nBeachten Sie die Vertragsbedingungen.",
       {20, 10, 370, 25},
       kMultiLine,
       {}},
      FigureAt(kVolume, "Kreditvolumen in aktueller Währung:", 20, 150, 40),
      FigureAt(kPayoutRate, "Auszahlungskurs in %:", 20, 150, 50),
      FigureAt(kNominalRate, "Jahresnominalzins in % p.a.:", 20, 150, 60),
      FigureAt(kTerm, "Laufzeit in Jahren:", 20, 150, 70),
      FigureAt(kRepayment, "Tilgung anfänglich in %:", 20, 150, 80),
      FigureAt(kRate, "Rate (Annuität):", 215, 340, 40, 75),
      FigureAt(kResidualWithout, "Restschuld ohne Sondertilgungen:", 215, 340, 50, 75),
  };
  // The fields fill column by column, five to a column: index 7 gives column 1, row 2, so year 8
  // stands at x 155, y 145.
  constexpr int kFieldX[5] = {65, 155, 250, 355, 460};
  constexpr int kLabelX[5] = {20, 110, 200, 300, 405};
  constexpr int kRowY[5] = {105, 126, 145, 166, 185};
  for (int y = 0; y < 25; ++y) {
    const int col = y / 5, row = y % 5;
    static const std::array<std::string, 25> labels = [] {
      std::array<std::string, 25> l;
      for (int k = 0; k < 25; ++k) l[static_cast<size_t>(k)] = "Nach " + std::to_string(k + 1) + ". Jahr";
      return l;
    }();
    // The ids in kYears are not consecutive, so a field's id has to be looked up by index and
    // cannot be counted on from the first one.
    s.controls.push_back({kYears[static_cast<size_t>(y)],
                          K::Edit,
                          labels[static_cast<size_t>(y)],
                          {kFieldX[col], kRowY[row], 40, 14},
                          kDigitsOnly | kAmountInput,
                          {kLabelX[col], kRowY[row] + 2, kFieldX[col] - kLabelX[col] - 2, 10}});
  }
  s.controls.push_back({kResult,
                        K::Result,
                        "Restschuld zum Ende der Zinsbindung unter berücksichtigung der Sondertilgungen:",
                        {200, 235, 260, 12},
                        kReadOnly | kBorder,
                        {200, 220, 300, 10}});
  s.controls.push_back({kCalculate, K::Button, "Berechnung", {440, 10, 60, 14}, kDefaultButton, {}});
  s.controls.push_back({kPrint, K::Button, "Drucken", {440, 30, 60, 14}, 0, {}});
  s.controls.push_back({kExport, K::Button, "Daten zu Excel", {440, 50, 60, 14}, 0, {}});
  s.controls.push_back({kEnd, K::Button, "Ende", {440, 70, 60, 14}, kClosesDialog, {}});
  s.controls.push_back({kResidualChart, K::Chart, "", {20, 252, 480, 120}, 0, {}});
  return s;
}

std::string ReplaceQuestion(const std::string& path) {
  return "Die Datei „" + std::filesystem::path(path).filename().string() +
         "“ existiert bereits.\nSoll sie überschrieben werden?";
}

// Index 0 holds the amount after year 1. Read-only fields are read too; they hold the 0 that
// OnOpen wrote.
std::array<int32_t, 25> SpecialAmounts(const Form& form) {
  std::array<int32_t, 25> s{};
  for (size_t y = 0; y < s.size(); ++y) s[y] = LenientWhole(ReadField(form, kYears[y]).converted);
  return s;
}

// The payment is computed afresh from volume, interest and initial repayment; the stored rate is
// not used.
std::vector<LoanMonth> Run(const StoredLoan& loan, const std::array<int32_t, 25>& special, InterestRule interest,
                           SpecialRule rule) {
  ScheduleRun run;
  run.volume = loan.volume;
  run.nominalRate = loan.nominalRate;
  run.annuity = ComputeMonthlyRate(loan.volume, loan.nominalRate, loan.repayment);
  run.months = FollowedMonths(loan.term);
  run.interest = interest;
  // Only a view of the caller's array, which has to live until RunSchedule returns; a temporary
  // passed as {} does so too.
  run.special = special;
  run.specialRule = rule;
  return RunSchedule(run);
}

}  // namespace

const FormSpec& CSpecialRepaymentDlg::Table() const { return SpecialRepaymentDlgSpec(); }

// The zeros make the first calculation equal to the loan without extra payments. With a term of
// 10, indexes 10 to 24, the years 11 to 25, become read-only.
void CSpecialRepaymentDlg::OnOpen(Form& form) {
  const StoredLoan loan = ReadStoredLoan(form.Settings());
  ShowStoredLoan(form, loan);
  for (const int id : kYears) form.SetText(id, "0");
  // Only the years of the term can be edited; other terms leave all open.
  if (loan.term >= 1 && loan.term <= 24)
    for (size_t y = static_cast<size_t>(loan.term); y < kYears.size(); ++y) form.SetReadOnly(kYears[y], true);
  Calculate(form);
}

void CSpecialRepaymentDlg::OnCommand(Form& form, int id) {
  if (id == kCalculate)
    Calculate(form);
  else if (id == kExport)
    Export(form);
  else if (id == kPrint)
    Print(form);
}

void CSpecialRepaymentDlg::Calculate(Form& form) {
  if (RefuseUnreadable(form, CheckKind::MessageBox, kYears)) return;
  const StoredLoan loan = ReadStoredLoan(form.Settings());
  const auto months = Run(loan, SpecialAmounts(form), InterestRule::MonthlyFactor, SpecialRule::AfterPayment);
  // Cleared only after the input has been accepted, so a refused calculation leaves the lines, the
  // result and the chart as they were.
  csv_.clear();
  for (const LoanMonth& m : months) {
    csv_ += FormatResult("%d", m.month) + ";";
    // The order must match the heading line in Export. Each value ends with a semicolon, the last
    // one included.
    for (const double v : {m.residual, m.repayment, m.interest, m.annuity}) csv_ += AmountText("%01.2f", v) + ";";
    csv_ += "\n";
  }
  const double residual = months.empty() ? loan.volume : months.back().residual;
  Chart chart{ChartKind::Line, "Restschuld mit und ohne Sondertilgungen", "Monat", "Restschuld", {}};
  // A second run with all amounts zero gives the comparison curve; it uses the same rules, so the
  // curves differ by the extra payments alone.
  chart.series.push_back(ResidualSeries("ohne Sondertilgungen", loan.volume,
                                        Run(loan, {}, InterestRule::MonthlyFactor, SpecialRule::AfterPayment)));
  chart.series.push_back(ResidualSeries("mit Sondertilgungen", loan.volume, months));
  form.SetChart(kResidualChart, std::move(chart));
  // For a term that is too long, the chart and csv_ hold the months up to the cap, while this
  // field says that no residual can be given.
  form.SetText(kResult, TermTooLong(loan.term) ? kTermTooLongText : ResidualText(residual));
}

void CSpecialRepaymentDlg::Export(Form& form) {
  Calculate(form);
  // Where to save: the program folder proposed, a file there replaced only when the user says so.
  FileChoice choice;
  choice.save = true;
  const std::string folder = ProgramFolder(form.Settings());
  choice.initialName = folder.empty() ? std::string(kScheduleCsvName)
                                      : (std::filesystem::path(folder) / kScheduleCsvName).string();
  choice.filter = kScheduleCsvFilter;
  const std::optional<std::string> chosen = form.ChooseFile(choice);
  if (!chosen || chosen->empty()) return;
  // With an error code these calls do not throw; a path that cannot be examined counts as not
  // existing and no question is asked.
  std::error_code ec;
  if (std::filesystem::exists(*chosen, ec) && !std::filesystem::is_directory(*chosen, ec) &&
      form.Message(ReplaceQuestion(*chosen), MessageButtons::YesNo, MessageIcon::Question) != Answer::Yes)
    return;

  std::string text = "Ende Monat;Restschuld;Tilgung;Zinsen;Annuität\n\nGenerated with Finaro.3.1 - ";
  text += product::kWebAddress;
  text += "\n\n";
  text += csv_;
  // Written as on the platform of the file's readers: CR LF, code page 1252.
  std::string crlf;
  crlf.reserve(text.size() + text.size() / 8);
  // Expects bare line feeds, as csv_ and the text above have them; a line end that already had its
  // carriage return would get a second.
  for (const char c : text) {
    if (c == '\n') crlf += '\r';
    crlf += c;
  }
  const auto bytes = Utf8ToCp1252(crlf);
  // Written whole or not at all, so a failed export leaves an earlier file intact.
  const auto err = bytes ? WriteFileAtomically(*chosen, *bytes) : std::nullopt;
  if (!bytes || err) {
    form.FileProblem(err ? std::string(kCsvCannotOpen) + "\n\n" + *err : std::string(kCsvCannotOpen));
    return;
  }
  const auto path = std::filesystem::absolute(*chosen, ec);
  form.OpenWithDesktop(ec ? *chosen : path.string());
}

void CSpecialRepaymentDlg::Print(Form& form) {
  const StoredLoan loan = ReadStoredLoan(form.Settings());
  // With InRepayment the extra amount appears in the repayment column: a regular 100 and an extra
  // 1000 print as 1100, while the CSV lists 100. The residual drops by 1100 in both.
  SchedulePrintout printout{"Finaro Druckauftrag (Zahlungsverlauf mit möglichen Sondertilgungen)",
                            "Zahlungsverlauf Annuitäten- hypothekendarlehen (mit möglichen Sondertilgungen)",
                            Run(loan, SpecialAmounts(form), InterestRule::PlusOneFactor, SpecialRule::InRepayment)};
  PrintSchedule(form, std::move(printout));
}

const FormSpec& SpecialRepaymentDlgSpec() {
  static const FormSpec table = MakeSpec();
  return table;
}

std::unique_ptr<FormLogic> MakeSpecialRepaymentDlg() { return std::make_unique<CSpecialRepaymentDlg>(); }

}  // namespace fa3
