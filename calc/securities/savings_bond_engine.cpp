/*
 * Computes yield and interest of the two savings bond types. Type A searches for a par yield over
 * six rates, and the amount affects only its interest; type B compounds seven rates and takes the
 * seventh root of the growth. SavingsBondComputable is meant to be asked first, as neither
 * calculation tests its inputs.
 */
#include "calc/securities/savings_bond_engine.h"

#include <cmath>

#include "calc/securities/par_yield.h"

namespace fa3 {

bool SavingsBondComputable(const SavingsBondInputs& in) {
  // Written as a negated <= so that a NaN, for which every comparison is false, is refused too.
  if (!(std::fabs(in.amount) <= kLargestSavingsBondValue)) return false;
  for (const double r : in.rates)
    if (!(std::fabs(r) <= kLargestSavingsBondValue)) return false;
  return true;
}

SavingsBondResults SavingsBondTypeA(const SavingsBondInputs& in) {
  SavingsBondResults res;
  const ParYield y = FindParYield(in.rates.data(), 6);
  res.found = y.found;
  res.yield = y.yield;
  const double a = in.amount;
  // Interest is not added to the capital: 1000 at 2.75 percent adds 27.50, and the first six
  // first-run rates, 23.25 percent together, add up to 232.50.
  for (int i = 0; i < 6; ++i) res.return_ += (1 + in.rates[i] / 100) * a - a;
  return res;
}

SavingsBondResults SavingsBondTypeB(const SavingsBondInputs& in) {
  SavingsBondResults res;
  const double a = in.amount;
  double capital = a;
  for (const double r : in.rates) capital *= 1 + r / 100;
  res.return_ = capital - a;
  // The final capital in percent of the amount. An amount of 0 makes this 0 / 0, and the NaN
  // carries through to the yield.
  const double w = (res.return_ + a) * 100 / a;
  res.yield = (std::pow(w / 100, 1.0 / 7) - 1) * 100;
  return res;
}

}  // namespace fa3
