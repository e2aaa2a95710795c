/*
 * Works out bond yields, by search for coupon bonds and by a closed formula for zero bonds.
 * BondYieldScan describes the search for the factor at which the discounted payments meet the
 * issue price, and CalculateBondYield runs it and turns the factor into percent.
 */
#include "calc/securities/bond_yield_engine.h"

#include <cmath>

namespace fa3 {

BondGuard CheckBondInputs(const BondInputs& in) {
  // Written as a negation so that a value that is no number fails too.
  if (!(in.issuePrice > 0.0)) return BondGuard::IssuePriceNotPositive;
  if (in.term < 1) return BondGuard::TermBelowOne;
  if (in.term > kMaxBondYears) return BondGuard::TermTooLong;
  for (const double v : {in.issuePrice, in.repaymentPrice, in.coupon})
    if (!(std::fabs(v) <= kLargestBondValue)) return BondGuard::ValueTooLarge;
  return BondGuard::None;
}

YieldScan BondYieldScan(const BondInputs& in) {
  YieldScan scan;
  scan.start = kBondFactorStart;
  scan.step = kBondFactorStep;
  scan.target = in.issuePrice;
  scan.limit = kBondFactorLimit;
  // Captures the inputs by copy, because the scan outlives this call.
  scan.presentValue = [in](double q) {
    double pv = 0.0;
    for (int i = 1; i <= in.term; ++i) pv += in.coupon / std::pow(q, i);
    return pv + in.repaymentPrice / std::pow(q, in.term);
  };
  scan.base = [](double q) { return q; };
  // Lists the same payments as presentValue, so both must change together.
  for (int i = 1; i <= in.term; ++i) scan.terms.push_back({in.coupon, i});
  scan.terms.push_back({in.repaymentPrice, in.term});
  return scan;
}

BondResults CalculateBondYield(const BondInputs& in) {
  BondResults res;
  const ScanOutcome out = SearchYield(BondYieldScan(in));
  res.found = out.found;
  res.yield = (out.nextTrial - 1) * 100;
  // Breaking even counts as a loss: price 100, repayment 90 and two coupons of 5 give 10 - 10 = 0.
  res.loss = !((in.issuePrice - in.repaymentPrice) - in.term * in.coupon < 0);
  return res;
}

// Bought at 50 and redeemed at 100 after 10 years, it yields about 7.18 %.
double ZeroBondYield(double purchasePrice, double redemptionPrice, int term) {
  return std::pow(redemptionPrice / purchasePrice, 1.0 / term) * 100 - 100;
}

}  // namespace fa3
