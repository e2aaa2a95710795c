// The variable-interest securities calculator as the user sees it.
#include "calc/securities/variable_rate_form.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "calc/securities/securities_texts.h"
#include "calc/securities/variable_rate_engine.h"
#include "calc/securities/year_fields.h"
#include "calc/securities/yield_report.h"
#include "common/number_text.h"
#include "forms/calculator_form.h"
#include "forms/input_check.h"

namespace fa3 {
namespace {

using namespace variable_rate_ids;
using K = ControlKind;

// Computes the yield of a security that has its own interest rate in each of up to twenty years.
// Calculate gathers the term and all rates, has the engine guard them, and then follows the type
// list: accumulated interest goes to AccumulationYield, paid-out interest to PayoutYield, which
// searches and may give up. Results and refusals are written to the fields, and Report takes its
// texts from there. The control table is built in three parts because the year fields between the
// inputs and the results are generated.
FormSpec MakeSpec() {
  FormSpec s{"variable", "Wertpapier mit variablen Zinsen", 150, 610, 280, {}};
  s.controls = {
      {kTerm,
       K::Edit,
       "Laufzeit in Jahren",
       {95, 5, 80, 12},
       kRightAligned | kDigitsOnly | kWholeInput,
       {10, 7, 80, 10}},
      {kType, K::DropList, "Anlagetyp", {95, 20, 80, 40}, kSorted, {10, 22, 80, 10}},
      {kCurrency, K::Static, "Währung", {95, 35, 80, 12}, kReadOnly | kRightAligned, {10, 37, 80, 10}},
  };
  for (auto& c : YearFields(kRatesGroup, "Verzinsung der einzelnen Jahre...", "im %d. Jahr", 10, 55, kPercentInput))
    s.controls.push_back(std::move(c));
  const ControlSpec rest[] = {
      {kYield, K::Result, "Rendite", {95, 150, 80, 12}, kReadOnly | kBorder | kRightAligned, {10, 152, 80, 10}},
      {kPlausibility,
       K::Result,
       "Plausibilität",
       {95, 167, 300, 40},
       kReadOnly | kBorder | kMultiLine | kVScroll,
       {10, 169, 80, 10}},
      {kNotes,
       K::Edit,
       "Anmerkungen:",
       {95, 212, 300, 60},
       kMultiLine | kVScroll | kWantReturn | kTextInput,
       {10, 214, 80, 10}},
      {kCalculate, K::Button, "Berechnung", {330, 5, 110, 20}, kDefaultButton, {}},
      {kPrintReport, K::Button, "Kurzbericht drucken", {330, 30, 110, 20}, 0, {}},
      {kHelpPane, K::Browser, "", {450, 5, 150, 267}, 0, {}},
  };
  s.controls.insert(s.controls.end(), std::begin(rest), std::end(rest));
  return s;
}

// Term first, then the rates by year, the same sequence in which Calculate collects its texts for
// Store. The ids of the years are not consecutive (1042 is followed by 1018, then 1045), so they
// cannot be counted up from the first. The first-run rate of each year equals its number, but with
// a term of 4 only 1 to 4 percent enter the yield.
constexpr std::array<FieldBinding, 21> kFields = {{
    {kTerm, "m_strTermYears", "Laufzeit", "4"}, {1039, "m_strYear1", "Zins1", "1"},
    {1040, "m_strYear2", "Zins2", "2"},         {1041, "m_strYear3", "Zins3", "3"},
    {1042, "m_strYear4", "Zins4", "4"},         {1018, "m_strYear5", "Zins5", "5"},
    {1045, "m_strYear6", "Zins6", "6"},         {1046, "m_strYear7", "Zins7", "7"},
    {1047, "m_strYear8", "Zins8", "8"},         {1048, "m_strYear9", "Zins9", "9"},
    {1049, "m_strYear10", "Zins10", "10"},      {1050, "m_strYear11", "Zins11", "11"},
    {1051, "m_strYear12", "Zins12", "12"},      {1052, "m_strYear13", "Zins13", "13"},
    {1053, "m_strYear14", "Zins14", "14"},      {1054, "m_strYear15", "Zins15", "15"},
    {1055, "m_strYear16", "Zins16", "16"},      {1056, "m_strYear17", "Zins17", "17"},
    {1057, "m_strYear18", "Zins18", "18"},      {1058, "m_strYear19", "Zins19", "19"},
    {1059, "m_strYear20", "Zins20", "20"},
}};
// Choice 0 is accumulation. In the sorted list "Zinsansammlung" comes before "Zinsauszahlung",
// which agrees with the order in the constructor; a renamed entry must keep that order, because
// Calculate tests for 0.
constexpr std::array<ListBinding, 1> kLists = {{{kType, "m_nInvestmentType", "Typ", 0}}};

// Has no default label, so a compiler can point out a new guard without a text. Calculate does not
// call it for None.
const char* GuardLine(VariableGuard guard) {
  switch (guard) {
    case VariableGuard::TermBelowOne:
      return "Laufzeit < 1 Jahr";
    case VariableGuard::TermAbove20:
      return "Laufzeit > 20 Jahre";
    case VariableGuard::RateTooLarge:
      return "Zins > 1000000000000 %";
    case VariableGuard::None:
      break;
  }
  return "";
}

class VariableRateForm : public CalculatorForm {
 public:
  VariableRateForm()
      : CalculatorForm({.helpPage = "\\htmlframes\\k.htm",
                        .section = kVariableRateSection,
                        .fields = kFields,
                        .lists = kLists,
                        .listEntries = {{kType, {"Zinsansammlung", "Zinsauszahlung"}}},
                        .menuPrint = MenuPrint::PageCalculates}) {}

  const FormSpec& Table() const override { return VariableRateFormSpec(); }

 private:
  void Calculate(Form& form) override {
    // The term takes the first place and the other twenty start as 0 until the copy below fills
    // them. The array has exactly 1 + 20 places, so kYearFieldIds must not grow without it.
    std::array<int, 21> order{kTerm};
    std::copy(kYearFieldIds.begin(), kYearFieldIds.end(), order.begin() + 1);
    // Covers all twenty rates whatever the term is, so an unreadable rate in year 15 stops even a
    // four-year calculation, and nothing is stored.
    if (RefuseUnreadable(form, CheckKind::StatusLine, order)) return;
    const auto texts = ReadCheckedFields(form, CheckKind::StatusLine, order);
    VariableRateInputs in;
    in.term = LenientWhole(texts[0]);
    // The rate of year i + 1 is in texts[i + 1], as the term occupies texts[0].
    for (size_t i = 0; i < in.rates.size(); ++i) in.rates[i] = LenientDecimal(texts[i + 1]);

    if (const VariableGuard guard = CheckVariableRateInputs(in); guard != VariableGuard::None) {
      RefuseYield(form, kYield, GuardLine(guard));
    } else if (form.Selection(kType) == 0) {
      const VariableRateYield y = AccumulationYield(in);
      form.SetText(kYield, AmountText("%.2f", y.yield));
      // Accumulation reports failure through a yield that is not finite, not through found, which
      // concerns only the payout search.
      if (!std::isfinite(y.yield)) form.SetText(kPlausibility, RefusalMessage("Kapital am Ende <= 0"));
    } else {
      // Only the payout branch runs a step-by-step search that can take a while, so only it shows
      // the wait cursor. The cursor is reset before the result is looked at, which covers both
      // outcomes.
      form.SetWaitCursor(true);
      const VariableRateYield y = PayoutYield(in);
      form.SetWaitCursor(false);
      if (y.found)
        form.SetText(kYield, AmountText("%.2f", y.yield));
      else
        RefuseYield(form, kYield, kYieldLimitLine);
    }
    // Reached after a refusal by the guard or the search as well as after a yield.
    Store(form, texts);
  }

  ShortReport Report(Form& form) override {
    // Empty pairs make blank rows around the heading of the year table, which is attached
    // afterwards.
    ShortReport r = YieldReport(form, "Wertpapier mit variablem Zins",
                                {{"Laufzeit in Jahren:", form.Text(kTerm)},
                                 {"Anlagetyp:", ChosenEntry(form, kType)},
                                 {"", ""},
                                 {"Verzinsung in den einzelnen Jahren:", ""},
                                 {"", ""}},
                                kYield);
    r.yearTable = YearTable(form);
    return r;
  }
};

}  // namespace

const FormSpec& VariableRateFormSpec() {
  // A local static avoids building the table during program start, before other static objects may
  // be ready.
  static const FormSpec table = MakeSpec();
  return table;
}

std::unique_ptr<FormLogic> MakeVariableRateForm() { return std::make_unique<VariableRateForm>(); }

}  // namespace fa3
