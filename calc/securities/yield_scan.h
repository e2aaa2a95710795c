#pragma once

// The yield searches of the securities calculators.
//
// Each is a scan over trial values t_0 = start, t_{k+1} = t_k + step
// (accumulated by repeated addition, see TrialRateGrid): at each, the present
// value PV(t) exactly as the calculator computes it, and the search stops at
// the first t with PV(t) < target. PV(t) is a discounted sum
// sum_j c_j / q(t)^e_j, with q(t) = base(t) rising with t and above 0.
//
// SearchYield finds exactly the scan's grid point with the program's exact
// search: a stretch of the grid is skipped only when a bound proves that every
// computed present value in it stays at or above the target.

#include <cstdint>
#include <functional>
#include <vector>

namespace fa3 {

struct DiscountTerm {
  double coefficient;
  int exponent;  // the term is coefficient / q^exponent
};

// How the calculator computes q^e: its rounding decides the bound's margin.
enum class PowerForm {
  Pow,       // std::pow(q, e)
  ExpOfLog,  // std::exp(e * std::log(q))
};

struct YieldScan {
  double start = 0.0;
  double step = 0.0;
  double target = 0.0;
  // The search gives up before the first trial value at or above this.
  double limit = 0.0;
  std::function<double(double t)> presentValue;  // the calculator's own expression
  std::function<double(double t)> base;          // q(t), computed as presentValue computes it
  std::vector<DiscountTerm> terms;               // what presentValue sums, in its order
  PowerForm power = PowerForm::Pow;
};

struct ScanOutcome {
  bool found = false;            // false: the limit was reached first
  std::int64_t index = 0;        // grid index of the first trial value below target
  double trial = 0.0;            // that trial value
  double nextTrial = 0.0;        // the one after it (searches that report one step on)
  std::int64_t evaluations = 0;  // present values computed exactly
  std::int64_t bounds = 0;       // stretches bounded at once
};

// The scan's grid point, found without evaluating every point.
ScanOutcome SearchYield(const YieldScan& scan);

// The grid point at index (for the reference scans and tests).
ScanOutcome FoundAt(std::int64_t index, const YieldScan& scan);
// The grid index at which the scan gives up.
std::int64_t LimitIndex(const YieldScan& scan);

}  // namespace fa3
