#pragma once
// Effective annual rate of an installment credit: the first rate of the grid
// 0, 0.00001, 0.00002, ... (accumulated by repeated addition) at which the
// rates, each discounted with (1 + r)^(t/12), are worth less than the amount.
//
// The scan: PV starts at 1000000.0 and r at 0; while PV is not below K, one
// pass computes PV = sum over t = 1..n of R / (1 + r)^(t/12) in month order,
// adds the step to r, and gives up when r passes 0.3 (r then becomes 100 and
// the search ends, whatever K is). The bar after a pass stands at
// 100 - (PV - K) / D0 * 100, D0 being the undiscounted rates minus K (PV is
// 0 after giving up), cut toward zero and kept within 0..100.

#include <cstdint>

namespace fa3 {

inline constexpr double kInstalmentRateStep = 0.00001;
inline constexpr double kInstalmentGiveUpRate = 0.3;
inline constexpr double kInstalmentStartValue = 1000000.0;
inline constexpr double kInstalmentGaveUpRate = 100.0;
// Longer terms are refused by the term limit anyway; they are not searched,
// so that no term can make the search run for ages.
inline constexpr int kInstalmentLongestSearchedTerm = 1200;

struct InstalmentRateSearch {
  bool ran = false;     // false: no pass (amount above the start value, or term too long)
  bool gaveUp = false;  // passed 30 %; rate is then 100
  double rate = 0.0;    // r after the last pass, a fraction
  std::int64_t passes = 0;
  int progress = 0;  // the bar after the last pass

  // Work done, for benchmarks (see ExactSearch).
  std::int64_t evaluations = 0;
  std::int64_t boundEvaluations = 0;
};

// Skips stretches of the grid that provably hold no crossing; returns what
// the plain scan returns.
InstalmentRateSearch SearchInstalmentRate(double volume, int termMonths, double instalment);

}  // namespace fa3
