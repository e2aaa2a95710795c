#pragma once

// Effective yield of a fixed-interest security: bought at an issue price,
// a coupon after every year, repaid at a repayment price (all in percent of
// the nominal value); and the yield of a zero-coupon bond.

#include "calc/securities/yield_scan.h"

namespace fa3 {

inline constexpr double kBondFactorStart = 1.00001;
inline constexpr double kBondFactorStep = 0.000001;
// The search gives up at this discount factor (about 1000000 % p.a.).
inline constexpr double kBondFactorLimit = 1e4;
inline constexpr int kMaxBondYears = 1000;
inline constexpr double kLargestBondValue = 1e12;

struct BondInputs {
  double issuePrice = 0.0;      // P
  double repaymentPrice = 0.0;  // R
  int term = 0;                 // n, years
  double coupon = 0.0;          // C
};

// Inputs the search cannot work with, in the order they are tested.
enum class BondGuard { None, IssuePriceNotPositive, TermBelowOne, TermTooLong, ValueTooLarge };
BondGuard CheckBondInputs(const BondInputs& in);

struct BondResults {
  bool loss = false;   // repayment and coupons do not exceed the issue price
  bool found = false;  // false: the search passed kBondFactorLimit
  double yield = 0.0;  // percent per year
};

// Needs inputs that passed CheckBondInputs.
BondResults CalculateBondYield(const BondInputs& in);

// The search over the discount factor q = 1.00001, 1.000011, ...:
// PV(q) = sum C / q^i + R / q^n against P.
YieldScan BondYieldScan(const BondInputs& in);

// (R / P)^(1 / n) * 100 - 100; not finite for a price of 0 or a term of 0.
double ZeroBondYield(double purchasePrice, double redemptionPrice, int term);

}  // namespace fa3
