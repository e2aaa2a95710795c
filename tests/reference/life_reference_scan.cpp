// The life insurance's factor search, one value per grid point.
#include <cmath>

#include "tests/reference/reference_scans.h"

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
