// The installment credit type 1 as the user sees it.
#include "calc/credit/credit_type1_form.h"

#include <array>

#include "calc/credit/credit_form_parts.h"
#include "calc/credit/credit_type1_engine.h"
#include "calc/credit/variable_rate_dialog.h"
#include "common/number_text.h"
#include "forms/calculator_form.h"
#include "forms/input_check.h"

namespace fa3 {
namespace {

using namespace credit_type1_ids;
using K = ControlKind;

FormSpec MakeSpec() {
  const CreditLayout l{105};
  FormSpec s{"credit1", "Ratenkredit Typ1", 131, 495, 215, {}};
  // The button for variable repayment has a caption of two lines, hence kMultiLine and a height of
  // 22. It ends at y 80, and the next button starts at 84.
  s.controls = {
      l.Input(kVolume, "Kreditvolumen", 10, kAmountInput),
      l.Input(kAnnualRate, "Effektivzins in % p.a.", 25, kPercentInput),
      l.Input(kTerm, "Laufzeit in Monaten", 40, kDigitsOnly | kWholeInput),
      l.Shown(kPaymentMode, K::Static, "Zahlweise", 55, kReadOnly),
      l.Shown(kCurrency, K::Static, "Währung", 70, kReadOnly),
      l.Result(kRate, "Rate", 85),
      l.Plausibility(132, 20),
      l.Notes(160),
      l.Button(kCalculate, "Berechnung", 10, 20, kDefaultButton),
      l.Button(kPrintReport, "Kurzbericht drucken", 34),
      l.Button(kVariableRate, "Variable Tilgung /\nVerzinsung", 58, 22, kMultiLine),
      l.Button(kBalloon, "Ballon-Finanzierung", 84),
      {kHelpPane, K::Browser, "", {350, 10, 135, 194}, 0, {}},
  };
  return s;
}

// The calculated rate has no binding here; Calculate writes it to the settings itself under
// "ergebnis".
constexpr std::array<FieldBinding, 3> kFields = {{
    {kVolume, "m_strCreditVolume", "kreditbetrag", "15000"},
    {kAnnualRate, "m_strRate", "jnominal", "5.2"},
    {kTerm, "m_strTermMonths", "laufzeit", "36"},
}};
// The positions in this array are the indexes Calculate uses on texts: 0 amount, 1 rate, 2 term.
constexpr std::array<int, 3> kReadOrder = {kVolume, kAnnualRate, kTerm};

// The 15.0 in the text is a literal of its own, separate from kCreditType1RateLimit, so a new
// limit has to be entered in both places.
std::string RateLimitMessage() {
  return WithSupportLine({"Der Nominalzisn p.a. ist größer 15.0 %",
                          "Finaro läßt keine Ratenkredite dieser Zinslast zu.",
                          "Kontaktieren Sie das Finaro Team, falls Sie eine", "weitergehende Lösung benötigen."});
}

// Reads amount, annual rate and term, has the engine compute the monthly rate, and shows either
// that rate or "?" with the reason. The engine decides which limit counts; this class turns its
// answer into a message.
class CFAView2 : public CalculatorForm {
 public:
  CFAView2()
      : CalculatorForm({.helpPage = "\\htmlframes\\b.htm",
                        .section = kCreditType1Section,
                        .fields = kFields,
                        .paymentMode = kPaymentMode}) {}
  const FormSpec& Table() const override { return CreditType1FormSpec(); }

  void OnOtherCommand(Form& form, int id) override {
    if (id == kVariableRate) {
      // Runs first so that readable input and its result are in the settings before the dialog
      // opens. Calculate reports no outcome, so the dialog also opens after refused input.
      Calculate(form);
      form.RunModal(MakeVariableRateDlg());
    } else if (id == kBalloon) {
      form.Message(kBalloonText, MessageButtons::Ok, MessageIcon::Stop);
    }
  }

 private:
  // With 15000 at 5.2 % over 36 months, the monthly factor is about 1.004233 and the rate comes to
  // about 450.10. Refused input returns before anything is computed or stored, so the settings
  // written here keep their earlier values.
  void Calculate(Form& form) override {
    form.SetText(kPlausibility, kStatusOk);
    if (RefuseUnreadable(form, CheckKind::StatusLine, kReadOrder)) return;
    const auto texts = ReadCheckedFields(form, CheckKind::StatusLine, kReadOrder);
    const double volume = LenientDecimal(texts[0]);
    const double rate = LenientDecimal(texts[1]);
    const int term = LenientWhole(texts[2]);

    // A term or a rate of 0 divides by zero: the field says so instead of "nan".
    const std::string rateText = AmountText("%6.2f", CreditType1Rate(volume, rate, term));
    // Has to come before the switch, because ShowLimit replaces this text with "?".
    form.SetText(kRate, rateText);
    // One verdict comes back even if several limits are broken: 150000 at 16 % over 36 months
    // breaks volume and rate, and the rate message is shown. With None the OK status set at the
    // start remains.
    switch (LastCreditType1Limit(volume, rate, term)) {
      case CreditType1Limit::None:
        break;
      case CreditType1Limit::Volume:
        ShowLimit(form, AmountLimitMessage());
        break;
      case CreditType1Limit::Term:
        ShowLimit(form, TermLimitMessage());
        break;
      case CreditType1Limit::Rate:
        ShowLimit(form, RateLimitMessage());
        break;
    }

    SettingsStore& store = form.Settings();
    // Stores the computed text, not the field's content, so beyond a limit the settings hold the
    // figure while the screen shows "?".
    store.WriteText(kCreditType1Section, "ergebnis", rateText);
    Store(form, texts);
  }

  // Changes the two fields together, so that no figure stands beside a limit message.
  static void ShowLimit(Form& form, const std::string& message) {
    form.SetText(kPlausibility, message);
    form.SetText(kRate, kLimitResult);
  }

  // Copies the texts from the controls without calculating, so "?" appears in the report when a
  // limit was broken. The empty strings in the basis text separate its statements.
  ShortReport Report(Form& form) override {
    ShortReport r;
    r.title = "Konditionen eines Ratenkredites (Typ 1)";
    r.dashLine = std::string(48, '-');
    r.firstBlock = {{"Kreditvolumen:", form.Text(kVolume)},
                    {"Jahresnominalzins in %:", form.Text(kAnnualRate)},
                    {"Laufzeit in Monaten:", form.Text(kTerm)}};
    r.secondBlock = {{"Monatliche Rate:", form.Text(kRate)}};
    r.currency = form.Text(kCurrency);
    r.basis = {"Grundlage des Ratenkredites (Typ1):",
               "",
               "Das Kreditvolumen wird vollständig ausgezahlt.",
               "",
               "Die Raten sind monatlich zu zahlen.",
               "",
               "Zahlweise der Raten nachschüssig.",
               "",
               "Monatliche Verrechnung von Zins und Tilgung.",
               "",
               "Exakte Anwendung des monatlichen Aufzinsungsfaktors.",
               ""};
    return r;
  }
};

}  // namespace

const FormSpec& CreditType1FormSpec() {
  // One table serves all form objects; it is built on the first call and lives until the program
  // ends, which keeps the reference from Table() valid.
  static const FormSpec table = MakeSpec();
  return table;
}

// Each call makes a new object, owned by the caller.
std::unique_ptr<FormLogic> MakeCreditType1Form() { return std::make_unique<CFAView2>(); }

}  // namespace fa3
