// The fixed-interest securities calculator as the user sees it.
#include "calc/securities/bond_yield_form.h"

#include <array>

#include "calc/securities/bond_yield_engine.h"
#include "calc/securities/securities_texts.h"
#include "calc/securities/yield_report.h"
#include "calc/securities/zero_bond_dialog.h"
#include "common/number_text.h"
#include "forms/calculator_form.h"
#include "forms/input_check.h"
#include "forms/layout.h"

namespace fa3 {
namespace {

using namespace bond_ids;
using K = ControlKind;

// Turns four typed inputs into the yield of a bond. Calculate converts the field texts to numbers,
// has the engine guard them and run its search, and writes a yield, a loss or a refusal back into
// the form. Report reads those same fields, so it prints what is on screen. The form class has no
// data members of its own; inputs and results live in the controls between calls. One static
// control table, built on first use, serves every instance.
constexpr FieldColumn kColumn{.fieldX = 105, .fieldWidth = 80, .labelWidth = 90};
constexpr ButtonColumn kButtons{250};

// The hand-placed rows repeat the numbers of kColumn (field at 105, width 80, label width 90), so
// a change there has to be made here too. The help pane ends level with the notes: 5 + 207 = 147 +
// 65 = 212.
FormSpec MakeSpec() {
  FormSpec s{"bonds", "Festverzinsliche Wertpapiere", 148, 531, 220, {}};
  s.controls = {
      kColumn.Input(kIssuePrice, "Ausgabekurs in %", 5, kPercentInput),
      kColumn.Input(kRepaymentPrice, "Rückzahlungskurs in %", 20, kPercentInput),
      kColumn.Input(kTerm, "Laufzeit in Jahren", 35, kDigitsOnly | kWholeInput),
      kColumn.Input(kCoupon, "Jahreszins in % (Nominal)", 50, kPercentInput),
      {kCurrency, K::Static, "Währung", {105, 65, 80, 12}, kReadOnly | kRightAligned, {10, 67, 90, 10}},
      {kYield, K::Result, "Rendite:", {105, 85, 80, 12}, kReadOnly | kBorder | kRightAligned, {10, 87, 90, 10}},
      {kPlausibility,
       K::Result,
       "Plausibilität:",
       {105, 102, 225, 40},
       kReadOnly | kBorder | kMultiLine | kVScroll,
       {10, 104, 90, 10}},
      {kNotes,
       K::Edit,
       "Anmerkungen:",
       {105, 147, 225, 65},
       kMultiLine | kVScroll | kWantReturn | kTextInput,
       {10, 149, 90, 10}},
      kButtons.Button(kCalculate, "Berechnung", 5, kDefaultButton),
      kButtons.Button(kSetDefaults, "Setze Ausgangswerte", 30),
      kButtons.Button(kPrintReport, "Kurzbericht drucken", 55),
      kButtons.Button(kZeroBonds, "Null-Kupon Anleihen", 80),
      {kHelpPane, K::Browser, "", {370, 5, 150, 207}, 0, {}},
  };
  return s;
}

constexpr std::array<FieldBinding, 4> kFields = {{
    {kIssuePrice, "m_strIssuePrice", "Auszahlungskurs", "90,00"},
    {kRepaymentPrice, "m_strRedemptionRate", "Ruckzahlungskurs", "102,00"},
    {kTerm, "m_strTermYears", "Laufzeit", "4"},
    {kCoupon, "m_strNominalRate", "Zins", "5,00"},
}};
// Calculate indexes its texts by these positions: texts[2] is the term because kTerm stands third.
// The sequence also matches kFields, since Store receives the texts without their ids.
constexpr std::array<int, 4> kCheckOrder = {kIssuePrice, kRepaymentPrice, kTerm, kCoupon};

// With no default label, a compiler can warn when BondGuard gains a value that has no text here.
// Calculate asks only for guards other than None, so the empty string does not reach the user.
const char* GuardLine(BondGuard guard) {
  switch (guard) {
    case BondGuard::IssuePriceNotPositive:
      return "Ausgabekurs <= 0 %";
    case BondGuard::TermBelowOne:
      return "Laufzeit < 1 Jahr";
    case BondGuard::TermTooLong:
      return "Laufzeit > 1000 Jahre";
    case BondGuard::ValueTooLarge:
      return "Kurs oder Zins > 1000000000000 %";
    case BondGuard::None:
      break;
  }
  return "";
}

class BondYieldForm : public CalculatorForm {
 public:
  BondYieldForm()
      : CalculatorForm({.helpPage = "\\htmlframes\\g.htm",
                        .section = kBondSection,
                        .fields = kFields,
                        .menuPrint = MenuPrint::AlwaysCalculatesFirst}) {}

  const FormSpec& Table() const override { return BondYieldFormSpec(); }

  void OnOtherCommand(Form& form, int id) override {
    if (id == kSetDefaults) {
      // The values go into the fields first because Calculate takes its inputs from there.
      ShowFirstRunValues(form);
      Calculate(form);
    } else if (id == kZeroBonds) {
      form.RunModal(MakeZeroBondDlg());
    }
  }

 private:
  void Calculate(Form& form) override {
    // Returning here also skips Store, so texts that cannot be read are not saved.
    if (RefuseUnreadable(form, CheckKind::StatusLine, kCheckOrder)) return;
    const auto texts = ReadCheckedFields(form, CheckKind::StatusLine, kCheckOrder);
    BondInputs in;
    in.issuePrice = LenientDecimal(texts[0]);
    in.repaymentPrice = LenientDecimal(texts[1]);
    in.term = LenientWhole(texts[2]);
    in.coupon = LenientDecimal(texts[3]);

    // A refused input still reaches Store below, unlike an unreadable one.
    if (const BondGuard guard = CheckBondInputs(in); guard != BondGuard::None) {
      RefuseYield(form, kYield, GuardLine(guard));
    } else {
      form.SetWaitCursor(true);
      const BondResults res = CalculateBondYield(in);
      form.SetWaitCursor(false);
      // Loss is tested before found and gets a bound in place of a figure.
      if (res.loss) {
        form.SetText(kYield, "<= 0.0");
        form.SetText(kPlausibility, "Verlustrechnung");
      } else if (!res.found) {
        RefuseYield(form, kYield, kYieldLimitLine);
      } else {
        form.SetText(kYield, AmountText("%.2f", res.yield));
      }
    }
    Store(form, texts);
  }

  ShortReport Report(Form& form) override {
    return YieldReport(form, "Festverzinsliche Wertpapiere",
                       {{"Ausgabekurs:", form.Text(kIssuePrice)},
                        {"Rückzahlungskurs:", form.Text(kRepaymentPrice)},
                        {"Laufzeit in Jahren:", form.Text(kTerm)},
                        {"Jahreszins:", form.Text(kCoupon)}},
                       kYield);
  }
};

}  // namespace

const FormSpec& BondYieldFormSpec() {
  // Built on the first call and kept until the program ends, so callers may hold the reference.
  static const FormSpec table = MakeSpec();
  return table;
}

std::unique_ptr<FormLogic> MakeBondYieldForm() { return std::make_unique<BondYieldForm>(); }

}  // namespace fa3
