#pragma once
// Effective rate of a leasing contract to the lessor: the first rate of the
// grid 0, 0.000001, 0.000002, ... (accumulated by repeated addition) at which
// the returns, a payment of month i discounted with (1 + r)^(i/12), are worth
// less than the leasing sum.
//
// The scan: A = 1e99, B = 0, r = 0; while A is not below B, one pass computes
// B over the outlays and A as the running sum of the returns that are not 0
// (A keeps its value when there is none), both in month order, sets the bar
// to 100 - gap / g1 * 100 (g1 the gap of the first pass; cut toward zero,
// kept within 0..100), and adds the step to r. The rate found is r - step.
// A search that reaches the rate limit without a crossing stops there.

#include <cstdint>
#include <vector>

namespace fa3 {

inline constexpr double kLeasingRateStep = 0.000001;
// 10 000 % p.a.: a sensible contract is far below; returns that never fall
// below the outlays stop here.
inline constexpr double kLeasingRateLimit = 100.0;
inline constexpr int kLeasingLongestTerm = 1200;

struct LeasingInputs {
  double leaseSum = 0.0;      // L
  double downPayment = 0.0;   // S0
  int termMonths = 0;         // n
  double leaseRate = 0.0;     // R
  double finalPayment = 0.0;  // SE
};

// Months 0..n; month 0 carries L and S0, months 1..n-1 the rate, month n the
// rate and the final payment. With n = 0 the single month carries L and
// SE + R. A negative term gives no months.
struct LeasingSeries {
  std::vector<double> outlays;
  std::vector<double> returns;
};
LeasingSeries MakeLeasingSeries(const LeasingInputs& in);

// T = n * R + SE + S0, what the lessee pays in all.
double LeasingTotal(const LeasingInputs& in);

// Inputs for which no rate can be found; checked before searching.
enum class LeasingRefusal {
  None,
  Term,         // below 0 or above kLeasingLongestTerm months
  LeaseSum,     // 0 or below
  DownPayment,  // the start payment alone reaches the leasing sum
  SingleMonth,  // term 0: the final payment and the rate reach the leasing sum
};
LeasingRefusal CheckLeasingInputs(const LeasingInputs& in);

struct LeasingRateSearch {
  bool limitReached = false;  // no crossing below kLeasingRateLimit
  double rate = 0.0;          // r - step after the last pass, a fraction
  std::int64_t passes = 0;
  int progress = 0;  // the bar after the last pass

  // Work done, for benchmarks (see ExactSearch).
  std::int64_t evaluations = 0;
  std::int64_t boundEvaluations = 0;
};

// Skips stretches of the grid that provably hold no crossing; returns what
// the plain scan returns. rateLimit must stay far below 2^30.
LeasingRateSearch SearchLeasingRate(const LeasingSeries& series, double rateLimit = kLeasingRateLimit);

}  // namespace fa3
