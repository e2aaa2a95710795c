#include "common/annuity_formulas.h"

#include <algorithm>
#include <cmath>

namespace fa3 {

double ComputeMonthlyRate(double volume, double nominalRate, double repayment) {
  return 0.01 * volume * (nominalRate + repayment) / 12;
}

double ComputeResidualDebt(double volume, double nominalRate, double monthlyRate, int32_t term) {
  double residual = volume;
  const int64_t months = int64_t{12} * std::min(term, kLongestFollowedTerm);
  for (int64_t k = 1; k <= months; ++k) {
    const double interest = (nominalRate / 12 / 100) * residual;
    const double repaid = monthlyRate - interest;
    const double next = residual - repaid;
    // Once the residual stops changing or leaves the numbers, nothing changes any more.
    if (next == residual || !std::isfinite(next)) return next;
    residual = next;
  }
  return residual;
}

std::optional<double> ComputeEffectiveRate(double payoutRate, double nominalRate, double repayment, int32_t term) {
  const double payout = payoutRate < 50.0 ? 50.0 : payoutRate;
  const double years = static_cast<double>(term);
  // The residual part does not depend on the trial rate.
  const double u = std::pow(1 + nominalRate / 1200, 12 * years) - 1;
  const double w = 100 * (1 - (repayment / nominalRate) * u);
  double r = 0.0001;
  double paidOut = 0.0;  // L
  double paidIn = 0.01;  // M
  while (paidOut <= paidIn) {
    if (r > kEffectiveRateSearchLimit) return std::nullopt;
    const double q = 1 + r / 100;
    const double f = 1 + (1 + 1.0 / 12 - 30.0 / 180) * r / 200;
    const double qn = std::pow(q, years);
    paidOut = payout * qn;
    const double s = (nominalRate + repayment) * f * (qn - 1) / (q - 1);
    paidIn = s + w;
    r = r + 0.001;
  }
  // A side that is not a number ends the loop above without a crossing.
  if (!std::isfinite(paidOut) || !std::isfinite(paidIn)) return std::nullopt;
  return r;
}

}  // namespace fa3
