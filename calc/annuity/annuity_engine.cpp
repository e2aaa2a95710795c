/*
 * Checks the five loan inputs against their ranges and computes monthly rate, residual debt and
 * effective rate from what the check leaves. CalculateAnnuity works on its own copy of the inputs;
 * CheckAnnuityInputs corrects at most one field in that copy and reports it as a replacement,
 * which the form then shows. The figures after a replacement belong to the substitute, not to the
 * typed value. The verdict text is built up on the way: the check sets it, a negative residual
 * debt overwrites it, a failed effective rate is appended.
 */
#include "calc/annuity/annuity_engine.h"

#include <initializer_list>

#include "common/product.h"

namespace fa3 {
namespace {

// The break goes in front of a line once the output holds text, so there is none at the end. An
// empty line in the middle is kept: "a", "", "b" give a, a blank line, b. Leading empty lines
// vanish.
std::string Lines(std::initializer_list<std::string> lines) {
  std::string out;
  for (const auto& l : lines) {
    if (!out.empty()) out += "\r\n";
    out += l;
  }
  return out;
}

const char* const kInvalid = "Berechnung ungültig!";

}  // namespace

// One call repairs one input only. With volume 0 and term 30 the volume becomes 100000 and the
// term stays 30, so the caller must still expect values out of range. On "OK" the replacement is
// not touched, so it has to come in empty.
std::string CheckAnnuityInputs(AnnuityInputs& in, std::optional<AnnuityReplacement>& replacement) {
  struct Rule {
    bool fails;
    AnnuityInput input;
    double substitute;
    const char* fieldText;
    std::string message;
  };
  using I = AnnuityInput;
  // All conditions are evaluated here, before a value is replaced, and the order of the rows
  // decides which message wins. The bounds differ in kind: a volume of exactly 10000000, a payout
  // of 80 or 100 and a repayment of 0 pass, a nominal rate of exactly 25 fails. The number, the
  // field text and the amount in the message are written separately and must be changed together.
  const Rule rules[] = {
      {in.volume <= 0.0, I::Volume, 100000.0, "100000.00",
       Lines({kInvalid, "Kreditvolumen zu klein -> <= 0.0", "Finaro setzt den Wert auf 100000 [Währungseinheiten]",
              "Negative Kreditvolumen (Haben) machen keinen Sinn für", "Darlehen Analysen."})},
      {in.volume > 10000000.0, I::Volume, 100000.0, "100000.00",
       Lines({kInvalid, "Kreditvolumen zu groß -> > 10 Million [Währungseinheiten]",
              "Finaro setzt den Wert auf 100000.00 [Währungseinheiten]",
              std::string("Kontaktieren Sie das Finaro Team unter ") + product::kSupportEmail + ",",
              "wenn Sie größere Kreditvolumen berechnen wollen."})},
      {in.nominalRate >= 25.0, I::NominalRate, 10.0, "10.0",
       Lines({kInvalid, "Nominalzins zu groß -> >= 25%", "Finaro setzt den Wert auf 10% p.a."})},
      {in.nominalRate <= 0.0, I::NominalRate, 10.0, "10.0",
       Lines({kInvalid, "Nominalzins zu klein -> <= 0%", "Finaro setzt den Wert auf 10% p.a."})},
      {in.payoutRate < 80.0, I::PayoutRate, 90.0, "90.0",
       Lines({kInvalid, "Auszahlungskurs zu klein -> < 80%", "Finaro setzt den Wert auf 90% p.a."})},
      {in.payoutRate > 100.0, I::PayoutRate, 100.0, "100.0",
       Lines({kInvalid, "Auszahlungskurs zu groß -> > 100%", "Finaro setzt den Wert auf 100% p.a."})},
      {in.term < 1, I::Term, 10.0, "10",
       Lines({kInvalid, "Laufzeit zu klein -> < 1 Jahr", "Finaro setzt den Wert auf 10 Jahre"})},
      {in.term > 25, I::Term, 10.0, "10",
       Lines({kInvalid, "Laufzeit zu groß -> > 25 Jahre", "Finaro setzt den Wert auf 10 Jahre"})},
      {in.repayment < 0.0, I::Repayment, 2.0, "2.0",
       Lines({kInvalid, "Tilgung zu klein -> < 0.0%", "Finaro setzt den Wert auf 2%"})},
      {in.repayment > 10.0, I::Repayment, 2.0, "2.0",
       Lines({kInvalid, "Tilgung wahrscheinlich zu groß -> > 10.0%", "Finaro setzt den Wert auf 2%"})},
  };
  // NaN cannot come from the field conversions; comparisons above treat it as passing.
  for (const auto& rule : rules) {
    if (!rule.fails) continue;
    switch (rule.input) {
      case I::Volume:
        in.volume = rule.substitute;
        break;
      case I::NominalRate:
        in.nominalRate = rule.substitute;
        break;
      case I::PayoutRate:
        in.payoutRate = rule.substitute;
        break;
      case I::Term:
        // The table keeps every substitute as a double; the 10.0 for the term converts to 10
        // without loss.
        in.term = static_cast<int32_t>(rule.substitute);
        break;
      case I::Repayment:
        in.repayment = rule.substitute;
        break;
    }
    replacement = AnnuityReplacement{rule.input, rule.fieldText};
    return rule.message;
  }
  return kVerdictOk;
}

AnnuityResults CalculateAnnuity(AnnuityInputs in) {
  AnnuityResults out;
  out.verdict = CheckAnnuityInputs(in, out.replacement);
  out.monthlyRate = ComputeMonthlyRate(in.volume, in.nominalRate, in.repayment);
  // Needs the monthly rate from the line before, so the two cannot change places.
  out.residualDebt = ComputeResidualDebt(in.volume, in.nominalRate, out.monthlyRate, in.term);
  if (out.residualDebt < 0.0) out.verdict = kVerdictNegativeResidual;
  const auto rate = ComputeEffectiveRate(in.payoutRate, in.nominalRate, in.repayment, in.term);
  out.effectiveRateFound = rate.has_value();
  // The 0.0 is only a filler; effectiveRateFound tells it from a real rate.
  out.effectiveRate = rate.value_or(0.0);
  // The appended text begins with its own line break, so it fits behind "OK" as well as behind a
  // message.
  if (!rate) out.verdict += kVerdictNoEffectiveRate;
  return out;
}

}  // namespace fa3
