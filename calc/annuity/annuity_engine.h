#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "common/annuity_formulas.h"

namespace fa3 {

// The five inputs of an annuity loan; rates in percent.
struct AnnuityInputs {
  double volume = 0.0;       // V, gross loan volume
  double payoutRate = 0.0;   // P, percent of V paid out
  double nominalRate = 0.0;  // i, nominal annual rate
  int32_t term = 0;          // n, whole years
  double repayment = 0.0;    // t, initial repayment per year in percent of V
};

enum class AnnuityInput { Volume, PayoutRate, NominalRate, Term, Repayment };

struct AnnuityReplacement {
  AnnuityInput input;
  std::string fieldText;  // what the form shows in that field
};

struct AnnuityResults {
  double monthlyRate = 0.0;    // A
  double residualDebt = 0.0;   // R, negative when repaid before the end
  double effectiveRate = 0.0;  // r in percent; valid only when effectiveRateFound
  bool effectiveRateFound = true;
  std::string verdict;  // for the "Plausibilität" field
  std::optional<AnnuityReplacement> replacement;
};

inline constexpr const char* kVerdictOk = "OK";
inline constexpr const char* kVerdictNegativeResidual = "Berechnung ungültig!\r\nNegative Restschuld!";
// Appended when inputs that escaped the checks leave the effective rate undefined.
inline constexpr const char* kVerdictNoEffectiveRate =
    "\r\nEffektivzins nicht berechenbar: Eingaben außerhalb der zulässigen Grenzen.";

// The plausibility chain: the first failing check replaces its input and
// ends the checking. Returns the verdict ("OK" or the check's message).
std::string CheckAnnuityInputs(AnnuityInputs& in, std::optional<AnnuityReplacement>& replacement);

// ComputeMonthlyRate, ComputeResidualDebt and ComputeEffectiveRate come from
// common/annuity_formulas.h; the offer comparison uses them too.

AnnuityResults CalculateAnnuity(AnnuityInputs inputs);

}  // namespace fa3
