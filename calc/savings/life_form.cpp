// The endowment life insurance calculator as the user sees it.
#include "calc/savings/life_form.h"

#include <array>

#include "calc/savings/life_engine.h"
#include "common/number_text.h"
#include "common/product.h"
#include "common/report_frame.h"
#include "forms/calculator_form.h"
#include "forms/input_check.h"
#include "forms/layout.h"

namespace fa3 {
namespace {

using namespace life_ids;
using K = ControlKind;

// The currency, plausibility and notes rows in MakeSpec are written out by hand and repeat these
// numbers: fields start at 120, labels run from 10 to 115. Moving the column means moving those
// rows too.
constexpr FieldColumn kColumn{.fieldX = 120, .fieldWidth = 90, .labelWidth = 105};

FormSpec MakeSpec() {
  FormSpec s{"life", "Lebensversicherung", 153, 531, 246, {}};
  s.controls = {
      kColumn.Input(kMonthlyPremium, "Monatlicher Anlagebetrag:", 5, kAmountInput),
      kColumn.Input(kDynamics, "Dynamisierung in %:", 20, kPercentInput),
      kColumn.Input(kTermYears, "Laufzeit in Jahren:", 35, kDigitsOnly | kWholeInput),
      kColumn.Input(kPayout, "Rückzahlungsbetrag:", 50, kAmountInput),
      {kCurrency, K::Static, "Währung", {120, 65, 90, 12}, kReadOnly | kRightAligned, {10, 67, 105, 10}},
      kColumn.Outcome(kYield, "Effektivverzinsung:", 85),
      kColumn.Outcome(kSumPremiums, "Summe der Zahlungen:", 100),
      kColumn.Outcome(kLastPremium, "Prämie im letzten Jahr:", 115),
      {kPlausibility,
       K::Result,
       "Plausibilität:",
       {120, 135, 210, 40},
       kReadOnly | kBorder | kMultiLine | kVScroll,
       {10, 137, 105, 10}},
      {kNotes,
       K::Edit,
       "Anmerkungen:",
       {120, 182, 210, 58},
       kMultiLine | kVScroll | kWantReturn | kTextInput,
       {10, 184, 105, 10}},
      {kCalculate, K::Button, "Berechnung", {240, 5, 90, 20}, kDefaultButton, {}},
      {kPrintReport, K::Button, "Kurzbericht drucken", {240, 30, 90, 20}, 0, {}},
      {kDefaults, K::Button, "Setze Ausgangswerte", {240, 55, 90, 20}, 0, {}},
      {kHelpPane, K::Browser, "", {370, 5, 150, 235}, 0, {}},
  };
  return s;
}

constexpr std::array<FieldBinding, 4> kFields = {{
    {kMonthlyPremium, "m_strMonthlyPremium", "anlage", "100"},
    {kDynamics, "m_strDynamics", "dyna", "5,0"},
    {kTermYears, "m_strTermYears", "laufzeit", "12"},
    {kPayout, "m_strPayout", "rzb", "35000"},
}};
// The positions here are the indexes into texts in Calculate: texts[2] is read as the term because
// kTermYears stands third. Reorder both together, or a payout would be taken for a number of
// years.
constexpr std::array<int, 4> kCheckOrder = {kMonthlyPremium, kDynamics, kTermYears, kPayout};

const char* VerdictText(LifeVerdict v) {
  switch (v) {
    case LifeVerdict::Ok:
      return "OK";
    case LifeVerdict::TermTooShort:
      return kLifeTermTooShortText;
    case LifeVerdict::TermTooLong:
      return kLifeTermTooLongText;
    case LifeVerdict::PremiumsOverflow:
      return kLifeOverflowText;
    case LifeVerdict::Loss:
      return kLifeLossText;
    case LifeVerdict::NoPremium:
      return kLifeNoPremiumText;
    case LifeVerdict::PremiumsVanish:
      return kLifeVanishingText;
    case LifeVerdict::NoYieldFound:
      return kLifeNoYieldText;
  }
  // Reached only by a value outside the enumerators. As the switch has no default, a compiler that
  // checks enum switches can report a verdict without a text.
  return "";
}

class LifeForm : public CalculatorForm {
 public:
  LifeForm() : CalculatorForm({.helpPage = "\\htmlframes\\l.htm", .section = kLifeSection, .fields = kFields}) {}
  const FormSpec& Table() const override { return LifeFormSpec(); }

  void OnOtherCommand(Form& form, int id) override {
    if (id == kDefaults) ShowFirstRunValues(form);
  }

 private:
  // With 100 a month, 5 % dynamics, 12 years and a payout of 35000, the last premium is 100 *
  // 1.05^11 = 171.03 and the premiums sum to 19100.55. That is below the payout, so CalculateLife
  // goes on to search for the yield.
  void Calculate(Form& form) override {
    if (RefuseUnreadable(form, CheckKind::MessageBox, kCheckOrder)) return;
    const auto texts = ReadCheckedFields(form, CheckKind::MessageBox, kCheckOrder);
    LifeInputs in;
    in.monthlyPremium = LenientDecimal(texts[0]);
    in.dynamics = LenientDecimal(texts[1]);
    in.termYears = LenientWhole(texts[2]);
    in.payout = LenientDecimal(texts[3]);
    form.SetText(kPlausibility, "OK");
    // Tested on the input, so the message comes before the calculation, which then goes on
    // regardless. A term of 11 brings it, 12 does not; CalculateLife has the same limit for
    // taxWarning.
    if (in.termYears < 12) form.Message(kLifeTaxText, MessageButtons::Ok, MessageIcon::Stop);

    const LifeResult r = CalculateLife(in);
    form.SetText(kPlausibility, VerdictText(r.verdict));
    // The premium figures also hold without a yield, as with a loss. They are withheld where the
    // engine returned before computing them (term too long), where they are not finite, and for
    // terms of 1 or less, although the engine fills them in there.
    const bool premiumsShown = r.verdict != LifeVerdict::TermTooShort && r.verdict != LifeVerdict::TermTooLong &&
                               r.verdict != LifeVerdict::PremiumsOverflow;
    form.SetText(kLastPremium, premiumsShown ? FormatResult("%.2f", r.lastPremium) : "?");
    form.SetText(kSumPremiums, premiumsShown ? FormatResult("%.2f", r.sumPremiums) : "?");
    // 100 a month without dynamics for 12 years sums to 14400; against a payout of 10000 that is a
    // loss, and the yield stays empty. The other verdicts without a yield show "?".
    if (r.verdict == LifeVerdict::Ok)
      form.SetText(kYield, FormatResult("%.2f", r.yield));
    else
      form.SetText(kYield, r.verdict == LifeVerdict::Loss ? "" : "?");

    Store(form, texts);
  }

  ShortReport Report(Form& form) override {
    ShortReport r;
    r.title = "Rendite einer Kapitallebensversicherung";
    // As many dashes as the title has characters, so the two change together.
    r.dashLine = std::string(39, '-');
    r.firstBlock = {{"Monatlicher Anlagebetrag (Prämie):", form.Text(kMonthlyPremium)},
                    {"Jährliche Dynamisierung:", form.Text(kDynamics)},
                    {"Laufzeit in Jahren:", form.Text(kTermYears)},
                    {"Rückzahlungsbetrag:", form.Text(kPayout)}};
    r.secondBlock = {{"Effektivzins (Rendite):", form.Text(kYield)},
                     {"Summe der Zahlungen:", form.Text(kSumPremiums)},
                     {"Prämie im letzten Jahr:", form.Text(kLastPremium)}};
    r.currency = form.Text(kCurrency);
    r.secondAt = ShortReport::SecondAt::Half;
    r.basisAt = ShortReport::BasisAt::ThreeFifths;
    r.basis = {"Grundlage der Effektivzinsberechnung:", "",
               std::string("Siehe Finaro Dokumentation (") + product::kDocsAddress + ")", ""};
    return r;
  }
};

}  // namespace

// Built on the first call and kept until the program ends, so the reference that Table() hands out
// stays valid.
const FormSpec& LifeFormSpec() {
  static const FormSpec table = MakeSpec();
  return table;
}

std::unique_ptr<FormLogic> MakeLifeForm() { return std::make_unique<LifeForm>(); }

}  // namespace fa3
