// The effective rate of an installment credit as the user sees it.
#include "calc/credit/credit_effective_form.h"

#include <array>

#include "calc/credit/credit_effective_rate.h"
#include "calc/credit/credit_form_parts.h"
#include "common/number_text.h"
#include "forms/calculator_form.h"
#include "forms/input_check.h"

namespace fa3 {
namespace {

using namespace credit_effective_ids;
using K = ControlKind;

// The field column is at x 106, one unit right of the CreditLayout default. The progress bar and
// the search status line are placed by hand at the same x, so moving the column means changing
// them too.
FormSpec MakeSpec() {
  const CreditLayout l{106};
  FormSpec s{"credit-effective", "Effektivzins Ratenkredit", 146, 495, 225, {}};
  s.controls = {
      l.Input(kVolume, "Kreditvolumen", 10, kAmountInput),
      l.Input(kTerm, "Laufzeit in Monaten", 24, kDigitsOnly | kWholeInput),
      l.Input(kInstalment, "Rate", 38, kAmountInput),
      l.Shown(kPaymentMode, K::Static, "Zahlweise", 55, kReadOnly),
      l.Shown(kCurrency, K::Static, "Währung", 71, kReadOnly),
      l.Result(kEffectiveRate, "Effektivverzinsung", 85),
      {kProgress, K::Progress, "Iterationsstatus", {106, 110, 224, 7}, 0, {10, 109, 90, 10}},
      {kSearchStatus, K::Static, "", {106, 120, 225, 10}, kReadOnly, {}},
      l.Plausibility(135, 25),
      l.Notes(167),
      l.Button(kCalculate, "Berechnung", 10, 20, kDefaultButton),
      l.Button(kStartValues, "Setze Ausgangswerte", 35),
      l.Button(kPrintReport, "Kurzbericht drucken", 60),
      {kHelpPane, K::Browser, "", {350, 10, 135, 205}, 0, {}},
  };
  return s;
}

// Read in this order: amount, term, rate.
constexpr std::array<FieldBinding, 3> kFields = {{
    {kVolume, "m_strCreditVolume", "kreditbetrag", "15000.00"},
    {kTerm, "m_strTermMonths", "laufzeit", "36"},
    {kInstalment, "m_strInstalment", "rate", "522,50"},
}};
// Calculate takes texts[0] to texts[2] by position in this array, so a new order here needs the
// same change there.
constexpr std::array<int, 3> kReadOrder = {kVolume, kTerm, kInstalment};

std::string GaveUpMessage() {
  return WithSupportLine({"Effektivzins größer 30%", "Finaro läßt keine Renditeanalyse dieser Größenordnung zu.",
                          "Kontaktieren Sie das Finaro Team."});
}

std::string RatesTooSmallMessage() {
  return WithSupportLine({"Effektivzinsberechnung ist gescheitert", "Finaro kann die Analyse nicht durchführen,",
                          "da die Summe der Raten kleiner dem Kreditbetrag ist."});
}

class CFAView4 : public CalculatorForm {
 public:
  CFAView4()
      : CalculatorForm({.helpPage = "\\htmlframes\\d.htm",
                        .section = kCreditEffectiveSection,
                        .fields = kFields,
                        .paymentMode = kPaymentMode}) {}
  const FormSpec& Table() const override { return CreditEffectiveFormSpec(); }

  // The range is 0 to 100 because the search clamps its bar position to that span and Calculate
  // passes it on unscaled.
  void OnOpen(Form& form) override {
    form.SetEnabled(kSearchStatus, false);
    form.SetProgressRange(kProgress, 0, 100);
    form.SetProgress(kProgress, 0);
    CalculatorForm::OnOpen(form);
  }

  // "Setze Ausgangswerte" only fills in the first-run values.
  void OnOtherCommand(Form& form, int id) override {
    if (id == kStartValues) ShowFirstRunValues(form);
  }

 private:
  // Sets the verdict to OK first and lets later findings overwrite it, so the last finding
  // remains. Refused input ends the method before the search and before Store.
  void Calculate(Form& form) override {
    form.SetText(kPlausibility, kStatusOk);
    if (RefuseUnreadable(form, CheckKind::StatusLine, kReadOrder)) return;
    const auto texts = ReadCheckedFields(form, CheckKind::StatusLine, kReadOrder);
    const double volume = LenientDecimal(texts[0]);
    const int term = LenientWhole(texts[1]);
    const double instalment = LenientDecimal(texts[2]);

    const InstalmentRateSearch search = SearchInstalmentRate(volume, term, instalment);
    // No search runs for an amount above 1000000 or a term above 1200 months; bar and status line
    // then keep their former state. The rate of 0 that comes back does not stay on screen, since
    // such input also breaks the limit of 100000 or 120 below.
    if (search.ran) {
      form.SetProgress(kProgress, search.progress);
      // The empty text removes the notice left by an earlier search that gave up.
      form.SetText(kSearchStatus, search.gaveUp ? kSearchGaveUpText : "");
      if (search.gaveUp) form.SetText(kPlausibility, GaveUpMessage());
    }
    // The search returns a fraction: 0.0525 becomes 5.25. After giving up it returns 100, so
    // percent is 10000 and the field gets "?".
    const double percent = search.rate * 100.0;
    form.SetText(kEffectiveRate, percent > 30.0 ? kLimitResult : FormatResult("%.2f", percent));

    // Tested after the search, in this order; the last that holds remains.
    auto limit = [&form](const std::string& message) {
      form.SetText(kPlausibility, message);
      form.SetText(kEffectiveRate, kLimitResult);
    };
    if (volume > kCreditVolumeLimit) limit(AmountLimitMessage());
    if (term > kCreditTermLimit) limit(TermLimitMessage());
    // 36 rates of 400 make 14400, less than 15000. The search then stops on its first pass with a
    // rate of 0.00001, which would read as 0.00; this test puts "?" in its place. A sum equal to
    // the amount passes.
    if (term * instalment < volume) limit(RatesTooSmallMessage());

    Store(form, texts);
  }

  // Takes the texts as the controls show them, so a result of "?" is reported as "?".
  ShortReport Report(Form& form) override {
    ShortReport r;
    r.title = "Effektivzinsberechnung Ratenkredit";
    r.dashLine = std::string(34, '-');
    r.firstBlock = {{"Kreditvolumen:", form.Text(kVolume)},
                    {"Laufzeit in Monaten:", form.Text(kTerm)},
                    {"Rate (monatlich):", form.Text(kInstalment)}};
    r.secondBlock = {{"Effektivzins:", form.Text(kEffectiveRate)}};
    r.currency = form.Text(kCurrency);
    r.basis = {"Grundlage der Effektivzinsberechnung:",
               "",
               "Preisangabenverordnung der Bundesrepublik Deutschland",
               "in der Neufassung vom 28.07.2000.",
               "(Richtlinie der Europäischen Union)",
               ""};
    return r;
  }
};

}  // namespace

const FormSpec& CreditEffectiveFormSpec() {
  // Built on the first call and kept until the program ends, so the returned reference stays
  // valid.
  static const FormSpec table = MakeSpec();
  return table;
}

std::unique_ptr<FormLogic> MakeCreditEffectiveForm() { return std::make_unique<CFAView4>(); }

}  // namespace fa3
