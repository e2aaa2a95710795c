#pragma once

// Yield of a security bought at 100 that pays rate(i) percent after each
// year i and 100 at the end of year n: the trial rate x runs 0, 0.0001, ...
// percent, PV(x) = sum rate(i) / q^i + 100 / q^n with q = 1 + x / 100, and
// the yield is the trial rate one step beyond the first whose present value
// falls below 100.

#include "calc/securities/yield_scan.h"

namespace fa3 {

inline constexpr double kParRateStep = 0.0001;
inline constexpr double kParRateLimit = 1e6;  // percent per year

YieldScan ParYieldScan(const double* rates, int years);

struct ParYield {
  bool found = false;  // false: the search passed kParRateLimit
  double yield = 0.0;
};
ParYield FindParYield(const double* rates, int years);

}  // namespace fa3
