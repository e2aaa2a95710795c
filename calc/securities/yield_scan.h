#pragma once

// The yield searches of the securities calculators.
//
// Each is a linear scan: trial values t_0 = start, t_{k+1} = t_k + step
// (accumulated by repeated addition, see TrialRateGrid), and at each the
// present value PV(t) exactly as the calculator computes it; the search
// stops at the first t with PV(t) < target. PV(t) is a discounted sum
// sum_j c_j * q(t)^-j, with q(t) = base(t) rising with t and at least 1.
//
// FastScan returns the same grid point as PlainScan. It skips stretches of
// the grid whose present values provably all stay at or above the target:
// the positive terms bounded at the stretch's upper end, the negative ones at
// its lower end, less a generous rounding margin.

#include <cstdint>
#include <functional>
#include <vector>

namespace fa3 {

struct DiscountTerm {
  double coefficient;
  int exponent;  // the term is coefficient / q^exponent
};

struct YieldScan {
  double start = 0.0;
  double step = 0.0;
  double target = 0.0;
  // The search gives up before the first trial value at or above this.
  double limit = 0.0;
  std::function<double(double t)> presentValue;  // the calculator's own expression
  std::function<double(double t)> base;          // q(t)
  std::vector<DiscountTerm> terms;               // what presentValue sums
};

struct ScanOutcome {
  bool found = false;            // false: the limit was reached first
  std::int64_t index = 0;        // grid index of the first trial value below target
  double trial = 0.0;            // that trial value
  double nextTrial = 0.0;        // the one after it (searches that report one step on)
  std::int64_t evaluations = 0;  // present values computed exactly
  std::int64_t bounds = 0;       // stretches bounded at once
};

// One present value per grid point; the reference.
ScanOutcome PlainScan(const YieldScan& scan);
// The same grid point, skipping stretches that cannot hold it.
ScanOutcome FastScan(const YieldScan& scan);

}  // namespace fa3
