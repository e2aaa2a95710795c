// The factor search as one value per grid point: the reference for the fast search.
#include <cmath>

#include "calc/savings/life_engine.h"

namespace fa3 {

FactorSearch SearchMonthlyFactorPlainScan(const std::vector<double>& premiums, double payout, double limit) {
  FactorSearch s;
  double q = kLifeFactorStart;
  double value = 0.0;
  while (!(value > payout)) {
    if (!(q < limit)) break;
    value = PremiumValue(premiums, q);
    ++s.passes;
    ++s.evaluations;
    q += kLifeFactorStep;
    if (std::isnan(value)) break;
  }
  s.found = value > payout;
  s.factor = q;
  return s;
}

}  // namespace fa3
