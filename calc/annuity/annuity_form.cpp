// The annuity mortgage loan calculator as the user sees it.
#include "calc/annuity/annuity_form.h"

#include <array>
#include <map>

#include "calc/annuity/annuity_engine.h"
#include "calc/annuity/annuity_tuning_dialog.h"
#include "calc/annuity/extra_repayments_dialog.h"
#include "calc/annuity/loan_schedule.h"
#include "calc/annuity/loan_statistics_dialog.h"
#include "calc/annuity/payment_schedule_dialog.h"
#include "common/number_text.h"
#include "common/report_frame.h"
#include "forms/calculator_form.h"
#include "forms/input_check.h"
#include "forms/layout.h"

namespace fa3 {
namespace {

using namespace annuity_ids;
using K = ControlKind;

// Builds one small "?" button of fixed size, 15 by 10. Its id has to have an entry in HelpTexts as
// well, because OnOtherCommand looks the text up by that id.
ControlSpec HelpButton(int id, int x, int y) { return {id, K::Button, "?", {x, y, 15, 10}, kFlat, {}}; }

// Input and result fields run from x 105 to 215 (105 + 110). The help buttons at x 220 and the
// button column at x 246 are placed by hand to the right of that, so a wider field means moving
// them too.
constexpr FieldColumn kColumn{.fieldX = 105, .fieldWidth = 110, .labelWidth = 90};
// Wide enough for "Sondertilgungen berücksichtigen" also in a large font.
constexpr ButtonColumn kButtons{.x = 246, .width = 117};

// Builds the window's table by value; AnnuityFormSpec calls it once and keeps the result.
FormSpec MakeSpec() {
  FormSpec s{"annuity", "Berechnung Annuitäten- Hypothekendarlehen", 101, 531, 246, {}};
  // Rectangles are x, y, width and height. The single-line rows are 15 apart, and a help button
  // shares the y of the field it explains. The tall fields leave little room: the plausibility box
  // ends at 172 + 20 = 192, just above the notes at 195, and the notes end at 195 + 45 = 240,
  // level with the help pane (5 + 235).
  s.controls = {
      kColumn.Input(kVolume, "Kreditvolumen", 5, kAmountInput),
      kColumn.Input(kPayoutRate, "Auszahlungskurs in %", 20, kPercentInput),
      kColumn.Input(kNominalRate, "Jahresnominalzins in %", 35, kPercentInput),
      kColumn.Input(kTerm, "Laufzeit in Jahren", 50, kDigitsOnly | kWholeInput),
      kColumn.Input(kRepayment, "Tilgung anfänglich in %", 65, kPercentInput),
      kColumn.Shown(kPaymentMode, K::Static, "Zahlweise", 80, kReadOnly),
      kColumn.Shown(kCurrency, K::Static, "Währung", 95, kReadOnly | kRightAligned),
      kColumn.Shown(kRate, K::Result, "Rate", 125, kReadOnly | kBorder | kRightAligned),
      kColumn.Shown(kResidual, K::Result, "Restschuld", 140, kReadOnly | kBorder | kRightAligned),
      kColumn.Shown(kEffective, K::Result, "Effektivverzinsung", 155, kReadOnly | kBorder | kRightAligned),
      {kPlausibility,
       K::Result,
       "Plausibilität:",
       {105, 172, 225, 20},
       kReadOnly | kBorder | kMultiLine | kVScroll,
       {10, 174, 90, 10}},
      {kNotes,
       K::Edit,
       "Anmerkungen:",
       {105, 195, 225, 45},
       kMultiLine | kVScroll | kWantReturn | kTextInput,
       {10, 197, 90, 10}},
      HelpButton(kHelpVolume, 220, 5),
      HelpButton(kHelpPayoutRate, 220, 20),
      HelpButton(kHelpNominalRate, 220, 35),
      HelpButton(kHelpTerm, 220, 50),
      HelpButton(kHelpRepayment, 220, 65),
      HelpButton(kHelpNotes, 335, 195),
      kButtons.Button(kCalculate, "Berechnung", 5, kDefaultButton),
      kButtons.Button(kSchedule, "Zahlungsverlauf ansehen\ndrucken", 30, kMultiLine),
      kButtons.Button(kStatistics, "Statistik ansehen", 55),
      kButtons.Button(kPrintReport, "Kurzbericht drucken", 80),
      kButtons.Button(kSpecialRepayments, "Sondertilgungen berücksichtigen\nDaten exportieren (Excel)", 105,
                      kMultiLine),
      kButtons.Button(kTuning, "Tuning vorgegebener Annuität", 130),
      {kHelpPane, K::Browser, "", {370, 5, 150, 235}, 0, {}},
  };
  return s;
}

// The rows stand in the same order as kCheckOrder, volume first and repayment last. Calculate
// picks its texts by position, so a row added or moved here needs the same change in kCheckOrder
// and in the indices there.
constexpr std::array<FieldBinding, 5> kFields = {{
    {kVolume, "m_strVolume", "kreditbetrag", "250000"},
    {kPayoutRate, "m_strPayoutRate", "auszahlungskurs", "90.0"},
    {kNominalRate, "m_strNominalRate", "jnominal", "5.25"},
    {kTerm, "m_strTerm", "fschreibung", "10"},
    {kRepayment, "m_strRepayment", "atilgung", "2.0"},
}};
// The order in which the fields are handed to the input checks. Position 3 is the term, the one
// input Calculate reads as a whole number.
constexpr std::array<int, 5> kCheckOrder = {kVolume, kPayoutRate, kNominalRate, kTerm, kRepayment};

// Translates the engine's name for an input into the control that shows it, so that the engine
// needs no control ids.
int FieldOf(AnnuityInput input) {
  switch (input) {
    case AnnuityInput::Volume:
      return kVolume;
    case AnnuityInput::PayoutRate:
      return kPayoutRate;
    case AnnuityInput::NominalRate:
      return kNominalRate;
    case AnnuityInput::Term:
      return kTerm;
    case AnnuityInput::Repayment:
      return kRepayment;
  }
  // Reached only with a value outside the enumeration. The switch has no default, which lets a
  // compiler warn when a new input is left out.
  return kVolume;
}

using WindowMaker = std::unique_ptr<FormLogic> (*)();
// Returns the function that makes a button's window, not the window itself, so nothing is built
// until the caller has stored fresh figures. A null pointer means that the id opens no window.
WindowMaker SecondaryWindow(int id) {
  switch (id) {
    case kSchedule:
      return MakePaymentScheduleDlg;
    case kStatistics:
      return MakeLoanStatisticsDlg;
    case kSpecialRepayments:
      return MakeSpecialRepaymentDlg;
    case kTuning:
      return MakeAnnuityTuningDlg;
  }
  return nullptr;
}

// Keyed by the id of the help button, not of the field beside it. The map is built on the first
// call and shared by later ones.
const std::map<int, std::string>& HelpTexts() {
  static const std::map<int, std::string> texts = {
      {kHelpVolume,
       "Annuitätendarlehen müssen nicht zwangsläufig\n"
       "zu 100 % ausgezahlt werden. Tragen Sie hier\n"
       "bitte den Brutto - Kreditbetrag ein.\n\n"},
      {kHelpPayoutRate,
       "Annuitätendarlehen müssen nicht zwangsläufig\n"
       "zu 100 % ausgezahlt werden. Tragen Sie hier\n"
       "bitte den Kurs ein, zu dem der Kredit ausgezahlt\n"
       "werden soll. Dieser Wert sollte in der Regel\n"
       "zwischen 90 und 100 % liegen.\n\n"},
      {kHelpNominalRate,
       "Tragen Sie hier bitte den Nominalzins des\n"
       "Kredites ein. Der Nominalzins wird vom\n"
       "Kreditgeber vorgegeben und richtet sich nach\n"
       "der Marktlage.\n\n"
       "Bitte verwechseln Sie den Nominalzins nicht mit\n"
       "dem Effektivzins (siehe Finaro Handbuch).\n"
       "\n\n"},
      {kHelpTerm,
       "Tragen Sie hier bitte die Laufzeit des\n"
       "Darlehens ein.\n"
       "Typischer Weise sind dies ganze Jahre.\n"
       "Unterjährige Laufzeiten (Beispiel 9.5 Jahre)\n"
       "werden nicht berücksichtig!\n"
       "\n\n"},
      {kHelpRepayment,
       "Tragen Sie hier bitte anfängliche Tilgung\n"
       "in % des Darlehens ein.\n"
       "Die Tilgung sollte zwischen 1 und 5 % liegen\n"
       "\n\n"},
      {kHelpNotes,
       "Sie können zu jeder Berechnung von Annuitäten-\n"
       "hypotheken Darlehen persönliche Bemerkungen eingeben.\n\n"
       "Dies Bemerkungen bleiben dann erhalten, wenn Sie die\n"
       "Berechnung abspeichern (Datei speichern).\n"
       "\n\n"},
  };
  return texts;
}

class AnnuityForm : public CalculatorForm {
 public:
  AnnuityForm()
      : CalculatorForm({.helpPage = "\\htmlframes\\a.htm",
                        .section = kAnnuitySection,
                        .fields = kFields,
                        .paymentMode = kPaymentMode}) {}
  const FormSpec& Table() const override { return AnnuityFormSpec(); }

  // Tries the id as a window button first and as a help button second; an id that is neither does
  // nothing.
  void OnOtherCommand(Form& form, int id) override {
    if (const auto open = SecondaryWindow(id)) {
      // The windows read the figures this calculation stores.
      Calculate(form);
      // The window is made only here, after Calculate has run, so even a window that reads the
      // settings while being constructed finds the new figures.
      form.RunModal(open());
    } else if (const auto it = HelpTexts().find(id); it != HelpTexts().end()) {
      form.Message(it->second);
    }
  }

 private:
  // Reads the five fields, lets the engine check and compute, shows the results and then stores
  // them for the secondary windows.
  void Calculate(Form& form) override {
    // Must come before the lenient conversions below. On a refusal the method ends here, without
    // computing a result or writing the figures below.
    if (RefuseUnreadable(form, CheckKind::MessageBox, kCheckOrder)) return;
    const auto texts = ReadCheckedFields(form, CheckKind::MessageBox, kCheckOrder);
    AnnuityInputs in;
    in.volume = LenientDecimal(texts[0]);
    in.payoutRate = LenientDecimal(texts[1]);
    in.nominalRate = LenientDecimal(texts[2]);
    in.term = LenientWhole(texts[3]);
    in.repayment = LenientDecimal(texts[4]);

    // The engine works on its own copy of the inputs, so a value it replaced comes back only
    // through the result's replacement, which is then shown in the matching field.
    const AnnuityResults res = CalculateAnnuity(in);
    form.SetText(kPlausibility, res.verdict);
    if (res.replacement) form.SetText(FieldOf(res.replacement->input), res.replacement->fieldText);
    // Inputs that escaped the checks can leave the numbers; say so instead of "inf".
    form.SetText(kRate, AmountText("%6.2f", res.monthlyRate));
    form.SetText(kResidual, AmountText("%6.2f", res.residualDebt));
    form.SetText(kEffective, res.effectiveRateFound ? FormatResult("%.2f", res.effectiveRate) : "--");

    Store(form, texts);
    SettingsStore& store = form.Settings();
    // Stored with ten decimals although the field shows two. Rounding to cents can be off by 0.005
    // per payment, which adds up to 0.60 over 120 payments.
    store.WriteText(kAnnuitySection, "rate", AmountText("%6.10f", res.monthlyRate));
    store.WriteText(kAnnuitySection, "restschuld", AmountText("%6.2f", res.residualDebt));
    store.WriteText(kAnnuitySection, "ezins", FormatResult("%.2f", res.effectiveRate));
  }

  // Takes the texts from the controls instead of calculating again, so the report repeats what the
  // window shows, including a replaced input or a "--" for the effective rate.
  ShortReport Report(Form& form) override {
    ShortReport r;
    r.title = "Konditionen eines Annuitäten- hypothekenkredites";
    r.dashLine = std::string(48, '-');
    r.firstBlock = {{"Kreditvolumen:", form.Text(kVolume)},
                    {"Auszahlungskurs in %:", form.Text(kPayoutRate)},
                    {"Jahresnominalzins in %:", form.Text(kNominalRate)},
                    {"Laufzeit in Jahren:", form.Text(kTerm)},
                    {"Tilgung anfänglich in %:", form.Text(kRepayment)}};
    r.secondBlock = {{"Monatliche Rate:", form.Text(kRate)},
                     {"Restschuld:", form.Text(kResidual)},
                     {"Effektivverzinsung in %:", form.Text(kEffective)}};
    r.currency = form.Text(kCurrency);
    r.secondAt = ShortReport::SecondAt::Third;
    r.basisAt = ShortReport::BasisAt::Half;
    r.basis = {"Grundlage der Kreditanalyse:",
               "",
               "Das Kreditvolumen wird in Brutto angegeben, der",
               "auszuzahlende Netto Kreditbetrag ist abhängig",
               "vom Auszahlungskurs.",
               "",
               "Die Raten (Annuität) sind monatlich zu zahlen.",
               "",
               "Zins und Tilgungsverrechnung wird monatlich durchgeführt.",
               "",
               "Zahlweise der Raten nachschüssig.",
               "",
               "Effektivzinsberechnung nach deutscher Preisangabenverordnung.",
               ""};
    return r;
  }
};

}  // namespace

// The table is built on the first call and lives until the program ends, so the returned reference
// stays valid and every form of this kind shares one table.
const FormSpec& AnnuityFormSpec() {
  static const FormSpec table = MakeSpec();
  return table;
}

// AnnuityForm is local to this source, so other code gets one through this function and sees only
// FormLogic. The caller owns the result.
std::unique_ptr<FormLogic> MakeAnnuityForm() { return std::make_unique<AnnuityForm>(); }

}  // namespace fa3
