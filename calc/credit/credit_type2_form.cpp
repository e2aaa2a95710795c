// The installment credit type 2 as the user sees it.
#include "calc/credit/credit_type2_form.h"

#include <array>

#include "calc/credit/credit_form_parts.h"
#include "calc/credit/credit_type2_engine.h"
#include "common/number_text.h"
#include "forms/calculator_form.h"
#include "forms/input_check.h"

namespace fa3 {
namespace {

using namespace credit_type2_ids;
using K = ControlKind;

// Runs once, for the static table in CreditType2FormSpec.
FormSpec MakeSpec() {
  const CreditLayout l{106};
  FormSpec s{"credit2", "Ratenkredit Typ2", 132, 490, 262, {}};
  s.controls = {
      l.Input(kVolume, "Kreditvolumen", 10, kAmountInput),
      l.Input(kMonthlyRate, "Zinssatz pro Monat in %", 25, kPercentInput),
      l.Input(kFee, "Bearbeitungsgebühr in %", 40, kPercentInput),
      l.Input(kTerm, "Laufzeit in Monaten", 55, kDigitsOnly | kWholeInput),
      l.Shown(kPaymentMode, K::Static, "Zahlweise", 70, kReadOnly),
      l.Shown(kCurrency, K::Static, "Währung", 86, kReadOnly),
      l.Result(kInterest, "Summe Zinsen", 100),
      l.Result(kFeeCosts, "Bearbeitungskosten", 115),
      l.Result(kCosts, "Summe Kreditkosten", 130),
      l.Result(kTotalDebt, "Gesamtschuld", 145),
      l.Result(kRate, "Rate", 161),
      l.Plausibility(180, 20),
      l.Notes(206),
      l.Button(kCalculate, "Berechnung", 10, 20, kDefaultButton),
      l.Button(kPrintReport, "Kurzbericht drucken", 40),
      l.Button(kBalloon, "Ballon-Finanzierung", 70),
      {kHelpPane, K::Browser, "", {345, 10, 135, 242}, 0, {}},
  };
  return s;
}

// Read in this order: amount, monthly rate, fee, term.
constexpr std::array<FieldBinding, 4> kFields = {{
    {kVolume, "m_strCreditVolume", "kreditbetrag", "15000.00"},
    {kMonthlyRate, "m_strMonthlyRate", "jnominal", "0.65"},
    {kFee, "m_strFee", "bearbeitung", "2.0"},
    {kTerm, "m_strTermMonths", "laufzeit", "36"},
}};
// Calculate takes the texts by their position in this list: 0 amount, 1 monthly rate, 2 fee, 3
// term. A reordering here must be followed there, or a fee would be calculated as a rate.
constexpr std::array<int, 4> kReadOrder = {kVolume, kMonthlyRate, kFee, kTerm};

// The 2.0 is plain text and does not follow kCreditType2MonthlyRateLimit; a change of that
// constant has to be repeated here.
std::string MonthlyRateLimitMessage() {
  return WithSupportLine({"Der Nominalzins ist größer als 2.0 % pro Monat.",
                          "Finaro läßt keine Ratenkredite dieser Zinslast zu.",
                          "Kontaktieren Sie das Finaro Team, falls Sie eine", "weitergehende Lösung benötigen."});
}

class CFAView3 : public CalculatorForm {
 public:
  CFAView3()
      : CalculatorForm({.helpPage = "\\htmlframes\\c.htm",
                        .section = kCreditType2Section,
                        .fields = kFields,
                        .paymentMode = kPaymentMode}) {}
  const FormSpec& Table() const override { return CreditType2FormSpec(); }

  // The balloon button shows just a message and starts no calculation; other ids are ignored here.
  void OnOtherCommand(Form& form, int id) override {
    if (id == kBalloon) form.Message(kBalloonText, MessageButtons::Ok, MessageIcon::Stop);
  }

 private:
  // Results are written first and judged afterwards: a limit that holds replaces the status line
  // and the rate, while interest, fee, costs and total debt stay visible. Both cases go on to the
  // storing step.
  void Calculate(Form& form) override {
    // Set before the checks so that a message of the previous run is gone; a limit found below
    // overwrites it.
    form.SetText(kPlausibility, kStatusOk);
    if (RefuseUnreadable(form, CheckKind::StatusLine, kReadOrder)) return;
    const auto texts = ReadCheckedFields(form, CheckKind::StatusLine, kReadOrder);
    const double volume = LenientDecimal(texts[0]);
    const double monthlyRate = LenientDecimal(texts[1]);
    const double fee = LenientDecimal(texts[2]);
    const int term = LenientWhole(texts[3]);

    // With the values in kFields: interest 15000 * 0.65 / 100 * 36 = 3510, fee 15000 * 2 / 100 =
    // 300, costs 3810, total debt 18810 and rate 18810 / 36 = 522.50.
    const CreditType2Costs c = CreditType2(volume, monthlyRate, fee, term);
    form.SetText(kInterest, AmountText("%6.2f", c.interest));
    form.SetText(kFeeCosts, AmountText("%6.2f", c.fee));
    form.SetText(kCosts, AmountText("%6.2f", c.costs));
    form.SetText(kTotalDebt, AmountText("%6.2f", c.totalDebt));
    // A term of 0 divides by zero: the field says so instead of "inf".
    const std::string rateText = AmountText("%6.2f", c.rate);
    form.SetText(kRate, rateText);

    // One limit is reported even when several hold. If term and monthly rate both do, the message
    // is about the monthly rate, the later one in the order.
    const CreditType2Limit limit = LastCreditType2Limit(volume, monthlyRate, term);
    if (limit != CreditType2Limit::None) {
      // The last branch takes whatever is neither Volume nor Term, so a further CreditType2Limit
      // value needs its own case before it.
      form.SetText(kPlausibility, limit == CreditType2Limit::Volume ? AmountLimitMessage()
                                  : limit == CreditType2Limit::Term ? TermLimitMessage()
                                                                    : MonthlyRateLimitMessage());
      form.SetText(kRate, kLimitResult);
    }

    SettingsStore& store = form.Settings();
    // Writes the calculated rate, not the content of the field, which may already be kLimitResult.
    store.WriteText(kCreditType2Section, "ergebnis", rateText);
    Store(form, texts);
  }

  // Takes the texts as they stand in the fields and calculates nothing, so after a limit the line
  // of the monthly rate prints kLimitResult.
  ShortReport Report(Form& form) override {
    ShortReport r;
    r.title = "Konditionen eines Ratenkredites (Typ 2)";
    r.dashLine = std::string(48, '-');
    r.firstBlock = {{"Kreditvolumen:", form.Text(kVolume)},
                    {"Zinssatz in % pro Monat:", form.Text(kMonthlyRate)},
                    {"Bearbeiungsgebühr:", form.Text(kFee)},
                    {"Laufzeit in Monaten:", form.Text(kTerm)}};
    r.secondBlock = {{"Summe Zinsen:", form.Text(kInterest)},
                     {"Bearbeitungskosten:", form.Text(kFeeCosts)},
                     {"Summe Kreditkosten:", form.Text(kCosts)},
                     {"Gesamtschuld:", form.Text(kTotalDebt)},
                     {"Monatliche Rate:", form.Text(kRate)}};
    r.currency = form.Text(kCurrency);
    r.basis = {"Grundlage des Ratenkredites (Typ2):",
               "",
               "Das Kreditvolumen wird vollständig ausgezahlt.",
               "",
               "Die Raten sind monatlich zu zahlen.",
               "",
               "Die Berechnung der Rate (Zins und Tilgung) wird",
               "einmalig auf Grundlage der Gesamtschuld durchgeführt.",
               ""};
    return r;
  }
};

}  // namespace

// The table is built at the first call and then shared; the reference stays valid until the
// program ends.
const FormSpec& CreditType2FormSpec() {
  static const FormSpec table = MakeSpec();
  return table;
}

std::unique_ptr<FormLogic> MakeCreditType2Form() { return std::make_unique<CFAView3>(); }

}  // namespace fa3
