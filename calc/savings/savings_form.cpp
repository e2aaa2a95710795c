// The fixed deposit and savings plan calculator as the user sees it.
#include "calc/savings/savings_form.h"

#include <array>

#include "calc/savings/savings_course_dialog.h"
#include "calc/savings/savings_engine.h"
#include "common/number_text.h"
#include "common/product.h"
#include "common/report_frame.h"
#include "forms/calculator_form.h"
#include "forms/input_check.h"
#include "forms/layout.h"

namespace fa3 {
namespace {

using namespace savings_ids;
using K = ControlKind;

// MakeSpec repeats these numbers by hand in the currency, plausibility and notes rows (fields from
// 110, labels from 10 to 105), so a change here has to be made there as well.
constexpr FieldColumn kColumn{.fieldX = 110, .fieldWidth = 100, .labelWidth = 95};

FormSpec MakeSpec() {
  FormSpec s{"savings", "Festgeld", 151, 531, 246, {}};
  s.controls = {
      kColumn.Input(kStartCapital, "Anfangskapital", 5, kAmountInput),
      kColumn.Input(kMonthlyPayment, "Monatliche Zahlung", 20, kAmountInput),
      kColumn.Input(kAnnualRate, "Jahreszins in %", 35, kPercentInput),
      kColumn.Input(kTermMonths, "Laufzeit in Monaten", 50, kDigitsOnly | kWholeInput),
      kColumn.Choice(kConvention, "Zinsanwendung", 65, 170, 60, kSorted),
      kColumn.Choice(kCrediting, "Verrechnung der Zinsen", 80, 170, 60),
      kColumn.Choice(kInterestUse, "Zinszahlungen werden", 95, 250, 60),
      {kCurrency, K::Static, "Währung", {110, 110, 100, 12}, kReadOnly | kRightAligned, {10, 112, 95, 10}},
      kColumn.Outcome(kFinalCapital, "Endkapital", 128),
      kColumn.Outcome(kInterestSum, "Summe Zinsen", 143),
      {kPlausibility,
       K::Result,
       "Plausibilität:",
       {110, 160, 220, 32},
       kReadOnly | kBorder | kMultiLine | kVScroll,
       {10, 162, 95, 10}},
      {kNotes,
       K::Edit,
       "Anmerkungen:",
       {110, 197, 220, 43},
       kMultiLine | kVScroll | kWantReturn | kTextInput,
       {10, 199, 95, 10}},
      {kCalculate, K::Button, "Berechnung", {290, 5, 70, 20}, kDefaultButton, {}},
      {kPrintReport, K::Button, "Kurzbericht drucken", {290, 30, 70, 20}, 0, {}},
      {kCourse, K::Button, "Verlauf", {290, 55, 70, 20}, 0, {}},
      {kHelpPane, K::Browser, "", {370, 5, 150, 235}, 0, {}},
  };
  return s;
}

constexpr std::array<FieldBinding, 4> kFields = {{
    {kStartCapital, "m_strStartCapital", "Anfang", "0"},
    {kMonthlyPayment, "m_strMonthlyPayment", "Zahlung", "200"},
    {kAnnualRate, "m_strAnnualRate", "Jahreszins", "5.0"},
    {kTermMonths, "m_strTermMonths", "Laufzeit", "36"},
}};
// Opened picks the crediting list as kLists[1], so that entry has to stay second.
constexpr std::array<ListBinding, 3> kLists = {{
    {kConvention, "m_nCompounding", "Zinsanwendung", 0},
    {kCrediting, "m_nSettlement", "Verrechnung", 0},
    {kInterestUse, "m_nInterestUse", "Zinsanlageoderausschuettung", 0},
}};
// Calculate takes the texts by position in this list: texts[0] is the starting capital, texts[3]
// the term in months. A new order here needs new indexes there.
constexpr std::array<int, 4> kCheckOrder = {kStartCapital, kMonthlyPayment, kAnnualRate, kTermMonths};

// Besides showing the results, the form remembers the inputs and the verdict of the last completed
// calculation, because the course window is built from inputs and not from the texts on screen.
class SavingsForm : public CalculatorForm {
 public:
  // The entry order is part of the calculation: Calculate passes the selected index on as the
  // number of the enumerator, so "Monatlich" at index 1 means Crediting::Monthly. The convention
  // list alone carries kSorted; its two entries are already in alphabetical order, so sorting
  // keeps their indexes. Sorting the crediting entries would put "Jährlich" first and turn yearly
  // into daily crediting.
  SavingsForm()
      : CalculatorForm(
            {.helpPage = "\\htmlframes\\i.htm",
             .section = kSavingsSection,
             .fields = kFields,
             .lists = kLists,
             .listEntries = {{kConvention, {"Bankmathematisch", "Exakt"}},
                             {kCrediting, {"Taggenau", "Monatlich", "Jährlich"}},
                             {kInterestUse,
                              {"zum Verrechnungstermin sofort wieder angelegt", "zum Verrechnungstermin ausgezahlt"}}},
             .printReport = kPrintReport}) {}
  const FormSpec& Table() const override { return SavingsFormSpec(); }

  // The last calculation's yearly crediting leaves the convention list disabled.
  void Opened(Form& form) override {
    // Goes by the stored choice, as no calculation has to run for this. Calculate applies the same
    // rule to the current selection; the two conditions have to stay alike.
    if (StoredChoice(form, kSavingsSection, kLists[1]) == static_cast<int>(Crediting::Yearly))
      form.SetEnabled(kConvention, false);
  }

  // A new choice in one of the three lists recalculates at once, without the button, and so also
  // renews the remembered inputs.
  void OnSelectionChanged(Form& form, int id) override {
    if (id == kConvention || id == kCrediting || id == kInterestUse) Calculate(form);
  }

  // The course of the plan as it is calculated now.
  void OnOtherCommand(Form& form, int id) override {
    if (id != kCourse) return;
    Calculate(form);
    // Plans whose results are zero for want of a choice or of whole years are turned away here
    // too, not only those shown as "?".
    if (lastVerdict_ != SavingsVerdict::Ok) {
      form.Message(kNoCourseText);
      return;
    }
    form.RunModal(MakeSavingsCourseDlg(lastInputs_));
  }

 private:
  void Calculate(Form& form) override {
    // When this refuses, nothing below runs: the remembered inputs and verdict, the lists and the
    // stored values are left as this method last set them.
    if (RefuseUnreadable(form, CheckKind::StatusLine, kCheckOrder)) return;
    const auto texts = ReadCheckedFields(form, CheckKind::StatusLine, kCheckOrder);
    SavingsInputs in;
    in.startCapital = LenientDecimal(texts[0]);
    in.monthlyPayment = LenientDecimal(texts[1]);
    in.annualRate = LenientDecimal(texts[2]);
    in.termMonths = LenientWhole(texts[3]);
    // With nothing selected the index is -1. It is passed on as it is, and the engine answers with
    // NoChoice.
    in.convention = form.Selection(kConvention);
    in.crediting = form.Selection(kCrediting);
    in.interestUse = form.Selection(kInterestUse);
    // Enabling all lists first is what frees the convention list again after a change from yearly
    // to another crediting; the next line then disables it only for yearly. A disabled convention
    // list has still been read above.
    for (const auto& l : kLists) form.SetEnabled(l.control, true);
    if (in.crediting == static_cast<int>(Crediting::Yearly)) form.SetEnabled(kConvention, false);

    const SavingsResult res = CalculateSavings(in);
    lastInputs_ = in;
    lastVerdict_ = res.verdict;
    switch (res.verdict) {
      case SavingsVerdict::NotWholeYears:
        form.SetText(kPlausibility, kNotWholeYearsText);
        break;
      case SavingsVerdict::TermTooLong:
        form.SetText(kPlausibility, kSavingsTermTooLongText);
        break;
      case SavingsVerdict::NotComputable:
        form.SetText(kPlausibility, kSavingsNotComputableText);
        break;
      // The text already on the line is kept, not replaced; yearly crediting adds its remark below
      // it as a second line.
      case SavingsVerdict::Ok:
        // The figure stands; where the user chooses it, the line says what it rests on.
        if (in.crediting == static_cast<int>(Crediting::Yearly))
          form.SetText(kPlausibility, form.Text(kPlausibility) + "\r\n" + kYearlySimplificationText);
        break;
      // Leaves the line as it is; the zero results are still shown below.
      case SavingsVerdict::NoChoice:
        break;
    }
    // Zeros are shown as figures: yearly crediting over 30 months is not whole years and gives 0
    // in both fields. Only a term that was not calculated or a result outside the numbers becomes
    // "?".
    const bool shown = res.verdict != SavingsVerdict::TermTooLong && res.verdict != SavingsVerdict::NotComputable;
    form.SetText(kFinalCapital, shown ? FormatResult("%.2f", res.finalCapital) : "?");
    form.SetText(kInterestSum, shown ? FormatResult("%.2f", res.interest) : "?");

    // Reached with every verdict, so a plan without a usable result is stored as well.
    Store(form, texts);
  }

  // Takes the texts from the controls and calculates nothing itself, so a "?" in a result field
  // goes into the report unchanged.
  ShortReport Report(Form& form) override {
    ShortReport r;
    r.title = "Festgeld (Ratensparen)";
    r.dashLine = std::string(22, '-');
    // The chosen use of interest is a long phrase, so it gets a row of its own, in the label's
    // place with an empty value, beneath the row that introduces it.
    r.firstBlock = {{"Anfangskapital:", form.Text(kStartCapital)},
                    {"Monatliche Zahlung:", form.Text(kMonthlyPayment)},
                    {"Jahreszins in % p.a.:", form.Text(kAnnualRate)},
                    {"Laufzeit in Monaten:", form.Text(kTermMonths)},
                    {"Zinsanwendung:", ChosenEntry(form, kConvention)},
                    {"Verrechnung der Zinsen:", ChosenEntry(form, kCrediting)},
                    {"Zinsen werden:", ""},
                    {ChosenEntry(form, kInterestUse), ""}};
    r.secondBlock = {{"Endkapital:", form.Text(kFinalCapital)}, {"Summe Zinsen:", form.Text(kInterestSum)}};
    r.currency = form.Text(kCurrency);
    r.secondAt = ShortReport::SecondAt::Half;
    r.basisAt = ShortReport::BasisAt::ThreeFifths;
    r.basis = {"Grundlage der Analyse:", "", std::string("Siehe Finaro Dokumentation (") + product::kDocsAddress + ")",
               ""};
    return r;
  }

  SavingsInputs lastInputs_;
  // Starting with a verdict other than Ok keeps the course window closed until a calculation has
  // succeeded.
  SavingsVerdict lastVerdict_ = SavingsVerdict::NoChoice;
};

}  // namespace

// The table is made once, on the first call, and lives as long as the program, so callers may hold
// on to the reference.
const FormSpec& SavingsFormSpec() {
  static const FormSpec table = MakeSpec();
  return table;
}

std::unique_ptr<FormLogic> MakeSavingsForm() { return std::make_unique<SavingsForm>(); }

}  // namespace fa3
