/*
 * Checks a list of yearly rates, then turns it into one yearly yield, by compounding or through
 * the par yield search. The check must come first, because both calculations index the rates by
 * the term.
 */
#include "calc/securities/variable_rate_engine.h"

#include <cmath>

#include "calc/securities/par_yield.h"

namespace fa3 {

VariableGuard CheckVariableRateInputs(const VariableRateInputs& in) {
  if (in.term < 1) return VariableGuard::TermBelowOne;
  if (in.term > kMaxVariableYears) return VariableGuard::TermAbove20;
  for (int i = 0; i < in.term; ++i)
    if (!(std::fabs(in.rates[i]) <= kLargestVariableRate)) return VariableGuard::RateTooLarge;
  return VariableGuard::None;
}

VariableRateYield AccumulationYield(const VariableRateInputs& in) {
  double capital = 100;
  for (int i = 0; i < in.term; ++i) capital *= 1 + in.rates[i] / 100;
  // Geometric mean: 10 % and 20 % grow 100 to 132, and the square root of 1.32 gives about 14.89
  // %.
  return {true, (std::pow(capital / 100, 1.0 / in.term) - 1) * 100};
}

VariableRateYield PayoutYield(const VariableRateInputs& in) {
  const ParYield y = FindParYield(in.rates.data(), in.term);
  return {y.found, y.yield};
}

}  // namespace fa3
