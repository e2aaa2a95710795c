// The federal savings bonds calculator as the user sees it.
#include "calc/securities/savings_bond_form.h"

#include <array>
#include <cmath>

#include "calc/securities/savings_bond_engine.h"
#include "calc/securities/securities_texts.h"
#include "common/number_text.h"
#include "forms/calculator_form.h"
#include "forms/input_check.h"
#include "forms/layout.h"

namespace fa3 {
namespace {

using namespace savings_bond_ids;
using K = ControlKind;

// Computes yield and interest earned for a federal savings bond of type A (six years, interest
// paid out) or type B (seven years, interest added to the capital). Calculate reads the amount and
// seven rates, picks the engine function by the type list and fills the result fields, which
// Report later copies to the page. This array maps a zero-based year to its control, and the
// control table and the report both go through it. The check order lists the same controls with
// the amount in front, so a rate's text sits one place later than its year index.
constexpr std::array<int, 7> kRateIds = {kRate1, kRate2, kRate3, kRate4, kRate5, kRate6, kRate7};

// Lays the rates out three to a row, columns 75 apart and rows 15 apart. The fifth year is index
// 4: x = 10 + 1 * 75 = 85 and y = 50 + 1 * 15 = 65, so its label starts at 85, 67 and its field at
// 120, 65. The index must stay within 0 .. 6, the bounds of kRateIds.
ControlSpec Rate(int year, const char* label) {
  const int x = 10 + (year % 3) * 75;
  const int y = 50 + (year / 3) * 15;
  return {kRateIds[year], K::Edit, label, {x + 35, y, 35, 12}, kRightAligned | kPercentInput, {x, y + 2, 33, 10}};
}

constexpr FieldColumn kColumn{.fieldX = 105, .fieldWidth = 80, .labelWidth = 90};
constexpr ButtonColumn kButtons{250};

FormSpec MakeSpec() {
  FormSpec s{"savings-bonds", "Bundesschatzbriefe", 149, 531, 250, {}};
  s.controls = {
      {kAmount, K::Edit, "Anlagebetrag", {105, 5, 80, 12}, kRightAligned | kDigitsOnly | kAmountInput, {10, 7, 90, 10}},
      {kType, K::DropList, "Typ", {105, 20, 80, 40}, kSorted, {10, 22, 90, 10}},
      {kRatesCaption, K::Label, "Verzinsung im", {10, 38, 200, 10}, 0, {}},
      Rate(0, "1. Jahr"),
      Rate(1, "2. Jahr"),
      Rate(2, "3. Jahr"),
      Rate(3, "4. Jahr"),
      Rate(4, "5. Jahr"),
      Rate(5, "6. Jahr"),
      Rate(6, "7. Jahr *"),
      {kTypeBNote, K::Label, "* nur Typ B", {10, 100, 100, 10}, 0, {}},
      kColumn.Outcome(kYield, "Rendite:", 115),
      kColumn.Outcome(kReturn, "Ertrag:", 130),
      // Named for a reader; the caption stands nowhere (the field beside "Ertrag:" explains itself).
      {kReturnNote, K::Static, "Zeitraum des Ertrags", {190, 130, 60, 12}, kReadOnly, {}},
      {kCurrency, K::Static, "Währung", {105, 145, 80, 12}, kReadOnly | kRightAligned, {10, 147, 90, 10}},
      {kPlausibility,
       K::Result,
       "Plausibilität:",
       {105, 162, 225, 30},
       kReadOnly | kBorder | kMultiLine | kVScroll,
       {10, 164, 90, 10}},
      {kNotes,
       K::Edit,
       "Anmerkungen:",
       {105, 197, 225, 45},
       kMultiLine | kVScroll | kWantReturn | kTextInput,
       {10, 199, 90, 10}},
      kButtons.Button(kCalculate, "Berechnung", 5, kDefaultButton),
      kButtons.Button(kPrintReport, "Kurzbericht drucken", 30),
      {kHelpPane, K::Browser, "", {370, 5, 150, 237}, 0, {}},
  };
  return s;
}

constexpr std::array<FieldBinding, 8> kFields = {{
    {kAmount, "m_strAmount", "Anlagebetrag", "1000"},
    {kRate1, "m_strYear1", "Zins1", "2,75"},
    {kRate2, "m_strYear2", "Zins2", "3,25"},
    {kRate3, "m_strYear3", "Zins3", "3,75"},
    {kRate4, "m_strYear4", "Zins4", "4,25"},
    {kRate5, "m_strYear5", "Zins5", "4,50"},
    {kRate6, "m_strYear6", "Zins6", "4,75"},
    {kRate7, "m_strYear7", "Zins7", "0,00"},
}};
// Choice 0 is type A. The list control is sorted, so the entries given in the constructor must
// also be in alphabetical order for 0 and 1 to keep their meaning in Calculate and Report.
constexpr std::array<ListBinding, 1> kLists = {{{kType, "m_nBondType", "Typ", 0}}};
constexpr std::array<int, 8> kCheckOrder = {kAmount, kRate1, kRate2, kRate3, kRate4, kRate5, kRate6, kRate7};

class SavingsBondForm : public CalculatorForm {
 public:
  SavingsBondForm()
      : CalculatorForm({.helpPage = "\\htmlframes\\h.htm",
                        .section = kSavingsBondSection,
                        .fields = kFields,
                        .lists = kLists,
                        .listEntries = {{kType, {"Typ A", "Typ B"}}},
                        .menuPrint = MenuPrint::PageCalculates}) {}

  const FormSpec& Table() const override { return SavingsBondFormSpec(); }

 private:
  void Calculate(Form& form) override {
    if (RefuseUnreadable(form, CheckKind::StatusLine, kCheckOrder)) return;
    const auto texts = ReadCheckedFields(form, CheckKind::StatusLine, kCheckOrder);
    SavingsBondInputs in;
    in.amount = LenientDecimal(texts[0]);
    // Year i + 1 comes from texts[i + 1] because the amount takes texts[0]; the last pass reads
    // texts[7], the eighth and final text.
    for (size_t i = 0; i < in.rates.size(); ++i) in.rates[i] = LenientDecimal(texts[i + 1]);

    const int type = form.Selection(kType);
    // With neither entry chosen the results stay as they are, but the inputs are still stored.
    if (type == 0 || type == 1) {
      if (!SavingsBondComputable(in)) {
        RefuseYield(form, kYield, "Betrag oder Zins > 1000000000000");
        // RefuseYield is given only the yield field, so the second result has to be refused
        // separately.
        form.SetText(kReturn, kNotComputable);
      } else {
        const bool typeA = type == 0;
        const SavingsBondResults res = typeA ? SavingsBondTypeA(in) : SavingsBondTypeB(in);
        // Two different failures hide the yield: type A's search can pass its limit, and type B
        // has no finite yield without an amount. The interest earned is shown in both cases.
        const bool yieldShown = res.found && std::isfinite(res.yield);
        form.SetText(kYield, yieldShown ? AmountText("%.2f", res.yield) : kNotComputable);
        form.SetText(kReturn, AmountText("%.2f", res.return_));
        form.SetText(kReturnNote, typeA ? "nach 6 Jahren" : "nach 7 Jahren");
        // The search limit is asked first, which leaves the other message for a yield that is not
        // finite.
        if (!res.found)
          form.SetText(kPlausibility, RefusalMessage(kYieldLimitLine));
        else if (!yieldShown)
          form.SetText(kPlausibility, RefusalMessage("Anlagebetrag = 0 oder Kapital <= 0"));
      }
    }
    Store(form, texts);
  }

  ShortReport Report(Form& form) override {
    const bool typeA = form.Selection(kType) == 0;
    ShortReport r;
    r.title = "Bundesschatzbrief";
    // As long as the title: "Bundesschatzbrief" has 17 letters.
    r.dashLine = std::string(17, '-');
    r.firstBlock = {{"Anlagebetrag:", form.Text(kAmount)}, {"Typ:", typeA ? "Typ A" : "Typ B"}};
    for (int year = 1; year <= 6; ++year)
      r.firstBlock.emplace_back(FormatResult("Verzinsung %d. Jahr:", year), form.Text(kRateIds[year - 1]));
    // Type A runs six years, so whatever stands in the seventh rate field had no part in its
    // result and is not printed.
    r.firstBlock.emplace_back("Verzinsung 7. Jahr:", typeA ? std::string("inaktiv") : form.Text(kRate7));
    r.secondBlock = {{"Rendite in %:", form.Text(kYield)}, {"Ertrag:", form.Text(kReturn)}};
    r.currency = form.Text(kCurrency);
    r.secondAt = ShortReport::SecondAt::Third;
    r.basisAt = ShortReport::BasisAt::ThreeFifths;
    return r;
  }
};

}  // namespace

const FormSpec& SavingsBondFormSpec() {
  // Initialized once, even if two threads make the first call together.
  static const FormSpec table = MakeSpec();
  return table;
}

std::unique_ptr<FormLogic> MakeSavingsBondForm() { return std::make_unique<SavingsBondForm>(); }

}  // namespace fa3
