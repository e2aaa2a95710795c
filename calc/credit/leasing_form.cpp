// The leasing effective rate as the user sees it.
#include "calc/credit/leasing_form.h"

#include <array>
#include <map>

#include "calc/credit/credit_form_parts.h"
#include "calc/credit/leasing_engine.h"
#include "common/number_text.h"
#include "common/product.h"
#include "forms/calculator_form.h"
#include "forms/input_check.h"

namespace fa3 {
namespace {

using namespace leasing_ids;
using K = ControlKind;

// A flat question mark button, 20 by 10, at x, y. OnOtherCommand answers its id through
// FieldExplanations or, for kHelpExample, with the long example text.
ControlSpec HelpButton(int id, int x, int y) { return {id, K::Button, "?", {x, y, 20, 10}, kFlat, {}}; }

FormSpec MakeSpec() {
  const CreditLayout l{105};
  FormSpec s{"leasing", "Leasing", 181, 505, 255, {}};
  // The y of a field's help button repeats the y of its input row (5, 20, 35, 50, 65), so moving a
  // row means changing both lines.
  s.controls = {
      l.Input(kLeaseSum, "Leasingsumme:", 5, kAmountInput),
      l.Input(kDownPayment, "Sonderzahlung zu Beginn:", 20, kAmountInput),
      l.Input(kTerm, "Laufzeit in Monaten:", 35, kDigitsOnly | kWholeInput),
      l.Input(kFinalPayment, "Sonderzahlung am Ende:", 50, kAmountInput),
      l.Input(kLeaseRate, "Leasingrate:", 65, kAmountInput),
      HelpButton(kHelpLeaseSum, 220, 5),
      HelpButton(kHelpDownPayment, 220, 20),
      HelpButton(kHelpTerm, 220, 35),
      HelpButton(kHelpFinalPayment, 220, 50),
      HelpButton(kHelpLeaseRate, 220, 65),
      l.Shown(kPaymentMode, K::Static, "Zahlweise:", 80, kReadOnly),
      l.Shown(kCurrency, K::Static, "Währung", 95, kReadOnly),
      l.Result(kEffectiveRate, "Effektivzins:", 110),
      l.Result(kLeasingCosts, "Leasingkosten:", 126),
      {kProgress, K::Progress, "Iterationsstatus", {106, 145, 224, 7}, 0, {10, 144, 90, 10}},
      l.Plausibility(170, 25),
      l.Notes(200),
      l.Button(kCalculate, "Berechnung", 5, 20, kDefaultButton),
      l.Button(kPrintReport, "Kurzbericht drucken", 30),
      {kExample, K::Button, "Beispielanalyse", {250, 55, 55, 20}, 0, {}},
      HelpButton(kHelpExample, 310, 55),
      {kHelpPane, K::Browser, "", {340, 5, 155, 240}, 0, {}},
  };
  return s;
}

// Read in this order: sum, start payment, term, rate, final payment.
constexpr std::array<FieldBinding, 5> kFields = {{
    {kLeaseSum, "m_strLeaseSum", "leasingsumme", "50000,00"},
    {kDownPayment, "m_strDownPayment", "sonderzahlung", "8000,00"},
    {kTerm, "m_strTermMonths", "monate", "36"},
    {kLeaseRate, "m_strLeaseRate", "leasingrate", "1200,00"},
    {kFinalPayment, "m_strFinalPayment", "restwert", "5000,00"},
}};
// The rate comes before the final payment here, although the form shows them the other way round.
// Calculate relies on this order: texts[3] is the rate and texts[4] the final payment; swapped,
// 5000 would be taken as the monthly rate.
constexpr std::array<int, 5> kReadOrder = {kLeaseSum, kDownPayment, kTerm, kLeaseRate, kFinalPayment};

// Keyed by the id of the help button, not of the input field. kHelpExample has no entry because
// its text comes from LeasingExampleText. A new help button without an entry does nothing when
// pressed, since a failed lookup is ignored.
const std::map<int, std::string>& FieldExplanations() {
  static const std::map<int, std::string> texts = {
      {kHelpLeaseSum, "Geben Sie hier das Gesamtvolumen des zu leasenden Objektes ein."},
      {kHelpDownPayment,
       "Geben Sie hier die Sonderzahlung zum Zeitpunkt 'Null' ein. Diese Zahlung ist somit zum Zeitpunkt der "
       "Übergabe des Leasingobjektes fällig."},
      {kHelpTerm, "Geben Sie hier die Laufzeit des Leasingvertrages ein."},
      {kHelpFinalPayment,
       "Geben Sie hier die Sonderzahlung zum Ende des Leasingvertrages ein. WICHTIG! In dieser Sonderzahlung ist "
       "NICHT die letze Leasing Ratenzahlung berücksichtigt!"},
      {kHelpLeaseRate, "Geben Sie hier die monatlichen Leasingraten ein."},
  };
  return texts;
}

std::string CostsTooSmallMessage() {
  return WithSupportLine({"Effektivzinsberechnung ist gescheitert", "Finaro kann die Analyse nicht durchführen,",
                          "da die Summe der Leasingzahlungen kleiner", "dem Leasingbetrag ist."});
}

// Without a default branch, compilers that check enum switches can point out a new refusal that
// has no text. None gives an empty string, but Calculate does not ask for it. The 1200 in the term
// text repeats kLeasingLongestTerm by hand.
std::string RefusalMessage(LeasingRefusal refusal) {
  switch (refusal) {
    case LeasingRefusal::Term:
      return WithSupportLine(
          {"Effektivzinsberechnung ist gescheitert", "Die Laufzeit muss zwischen 0 und 1200 Monaten liegen."});
    case LeasingRefusal::LeaseSum:
      return WithSupportLine({"Effektivzinsberechnung ist gescheitert", "Die Leasingsumme muss größer als 0 sein."});
    case LeasingRefusal::DownPayment:
      return WithSupportLine({"Effektivzinsberechnung ist gescheitert",
                              "Die Sonderzahlung zu Beginn erreicht bereits die Leasingsumme;",
                              "dafür gibt es keinen Effektivzins."});
    case LeasingRefusal::SingleMonth:
      return WithSupportLine({"Effektivzinsberechnung ist gescheitert",
                              "Bei einer Laufzeit von 0 Monaten erreichen Sonderzahlung am Ende",
                              "und Leasingrate bereits die Leasingsumme;", "dafür gibt es keinen Effektivzins."});
    case LeasingRefusal::None:
      break;
  }
  return {};
}

// The 10000 % is kLeasingRateLimit, the fraction 100.0, times 100; the text does not follow the
// constant.
std::string RateLimitMessage() {
  return WithSupportLine({"Effektivzinsberechnung ist gescheitert", "Der Effektivzins liegt über 10000 % p.a.;",
                          "Finaro kann diesen Vertrag nicht analysieren."});
}

// Declares no data members: inputs and results live in the fields of the form, which Calculate
// fills and Report reads back.
class CFAView16 : public CalculatorForm {
 public:
  CFAView16()
      : CalculatorForm({.helpPage = "\\htmlframes\\f.htm",
                        .section = kLeasingSection,
                        .fields = kFields,
                        .paymentMode = kPaymentMode,
                        .menuPrint = MenuPrint::PageCalculates}) {}
  const FormSpec& Table() const override { return LeasingFormSpec(); }

  // The range is set first, so that position 0 already refers to the scale of 0 to 100.
  void OnOpen(Form& form) override {
    form.SetProgressRange(kProgress, 0, 100);
    form.SetProgress(kProgress, 0);
    CalculatorForm::OnOpen(form);
  }

  void OnOtherCommand(Form& form, int id) override {
    if (id == kExample) {
      ShowFirstRunValues(form);
    } else if (id == kHelpExample) {
      form.Message(LeasingExampleText());
    } else if (const auto it = FieldExplanations().find(id); it != FieldExplanations().end()) {
      form.Message(it->second);
    }
  }

 private:
  // Three exits come before the storing step: unreadable input, a refusal before the search, and a
  // search without a usable rate. The values in kFields pass them all: the total 36 * 1200 + 5000
  // + 8000 = 56200 is above 50000, and the rate found is shown as 8.67.
  void Calculate(Form& form) override {
    if (RefuseUnreadable(form, CheckKind::MessageBox, kReadOrder)) return;
    const auto texts = ReadCheckedFields(form, CheckKind::MessageBox, kReadOrder);
    LeasingInputs in;
    in.leaseSum = LenientDecimal(texts[0]);
    in.downPayment = LenientDecimal(texts[1]);
    in.termMonths = LenientWhole(texts[2]);
    in.leaseRate = LenientDecimal(texts[3]);
    in.finalPayment = LenientDecimal(texts[4]);

    // Inputs whose returns can never fall below the outlays are refused
    // before searching.
    if (const LeasingRefusal refusal = CheckLeasingInputs(in); refusal != LeasingRefusal::None) {
      // A refusal overwrites both results too, so that figures of an earlier run do not stand
      // beside the message, and empties the bar because no search took place.
      form.SetProgress(kProgress, 0);
      form.SetText(kPlausibility, RefusalMessage(refusal));
      form.SetText(kEffectiveRate, kLimitResult);
      form.SetText(kLeasingCosts, kLimitResult);
      return;
    }
    // The search runs to its end before the bar moves; the bar then gets a single position, the
    // one after the last pass. The rate limit is the default, kLeasingRateLimit.
    const LeasingRateSearch search = SearchLeasingRate(MakeLeasingSeries(in));
    form.SetProgress(kProgress, search.progress);
    const double total = LeasingTotal(in);
    // Shown even when the rate fails below, unlike after a refusal, because the total does not
    // depend on the search.
    form.SetText(kLeasingCosts, AmountText("%.2f", total));
    // Too small a total needs its own test, as the search does not flag it. With a rate of 900 the
    // contract in kFields returns 32400 + 5000 + 8000 = 45400 against 50000. That is below the sum
    // already at rate 0, so the search stops at once with rate 0 and limitReached false.
    if (total < in.leaseSum || search.limitReached) {
      // Nothing is stored: settings and document keep the last good calculation.
      form.SetText(kPlausibility, total < in.leaseSum ? CostsTooSmallMessage() : RateLimitMessage());
      form.SetText(kEffectiveRate, kLimitResult);
      return;
    }
    // After a success the bar goes back to empty; after a failure above it stays where the search
    // ended.
    form.SetProgress(kProgress, 0);
    // The rate is a fraction per year, so 0.0867 is shown as 8.67.
    form.SetText(kEffectiveRate, FormatResult("%0.2f", search.rate * 100.0));
    form.SetText(kPlausibility, "OK");
    Store(form, texts);
  }

  // Copies the fields as shown, without a new calculation; after a refusal or a failed search the
  // yield line therefore holds kLimitResult.
  ShortReport Report(Form& form) override {
    ShortReport r;
    r.title = "Leasing Effektivzinsberechnung";
    r.dashLine = std::string(30, '-');
    r.firstBlock = {{"Leasingsumme:", form.Text(kLeaseSum)},
                    {"Sonderzahlung:", form.Text(kDownPayment)},
                    {"Laufzeit in Monaten:", form.Text(kTerm)},
                    {"Schlußrate:", form.Text(kFinalPayment)},
                    {"Leasingrate:", form.Text(kLeaseRate)}};
    r.secondBlock = {{"Effektivverzinsung in %:", form.Text(kEffectiveRate)},
                     {"Summe Leasingkosten:", form.Text(kLeasingCosts)},
                     {"Zahlweise:", form.Text(kPaymentMode)}};
    r.currency = form.Text(kCurrency);
    r.basisAt = ShortReport::BasisAt::ThreeFifths;
    r.basis = {"Grundlage der Effektivzinsberechnung:", "",
               std::string("Siehe Finaro Dokumentation (") + product::kDocsAddress + ")", ""};
    return r;
  }
};

}  // namespace

// Fixed text, not calculated. Its figures 50000, 8000, 36, 5000 and 1200 are those in kFields and
// the yield of 8.67 % belongs to them, so new values there need a new text and a newly calculated
// yield. The last payment of 5000 + 1200 = 6200 agrees with MakeLeasingSeries, which puts the
// final payment and one rate into the last month.
std::string LeasingExampleText() {
  return std::string("Beispielanalyse einer Renditeanalyse LEASING") + "\n\n" + "Leasingsumme:" + "\t\t\t\t" +
         "50000.- fällig am 01.0.1.2008 \t\t(Übergabe das Leasing Objektes)" + "\n\n" +
         "Sonderzahlung zu Beginn:" + "\t\t\t" +
         "8000.- fällig am 01.0.1.2008 \t\t\t(Bei Übergabe das Leasing Objektes)" + "\n\n" +
         "Laufzeit in Monaten:" + "\t\t\t" + "36" + "\n\n" + "Sonderzahlung zum Ende der Laufzeit:" + "\t\t" +
         "5000.- fällig am 01.0.1.2011 \t\t\t(Bei Schließung des Leasing Kontos)" + "\n\n" +
         "Leasingrate:" + "\t\t\t\t" + "1200.- fällig erstmals am 01.02.2011 und letztmalig nach 36 Monaten," + "\n" +
         "\t\t\t\t\t" + "Letzte Leasingrate am 01.01.2011." + "\n\n" +
         "Sonderzahlung zum Ende des Leasignvertrages:" + "\t" +
         "5000.- fällig am 01.0.1.2011 \t\t\t(Bei Schließung des Leasing Kontos)." + "\n\n" + "\t\t\t\t\t" +
         "ACHTUNG! In der Sonderzahlung zum Ende der Laufzeit des Leasingsvertrages ist" + "\n" + "\t\t\t\t\t" +
         "die letzte Leasingrate NICHT enthalten!" + "\n" + "\t\t\t\t\t" +
         "Letzte Gesamtteasingrate in diesem Beispiel ist also 5000. + 1200. = 6200.:" + "\n\n\t" + "*\t" +
         "Ein solcher Vertrag liefert dem Leasinggeber eine Rendite von: 8.67 % p.a." + "\t*" + "\n\n" +
         "Falls Sie andere Zahlungsströme berücksichtigen wollen, empfehlen wir Ihnen die Verwendung das Finaro "
         "Effektivzinssolver." +
         "\n\n" +
         "Werfen Sie bitte auch einen Blick auf die im Finaro Paket mitgelieferte Beispielsammlung -> (Leasing.xls)";
}

// Built at the first call; later calls return the same table.
const FormSpec& LeasingFormSpec() {
  static const FormSpec table = MakeSpec();
  return table;
}

std::unique_ptr<FormLogic> MakeLeasingForm() { return std::make_unique<CFAView16>(); }

}  // namespace fa3
