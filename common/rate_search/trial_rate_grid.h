#pragma once

// The trial rates r_0 = start, r_{k+1} = r_k + step (rounded to double), as
// a rate search accumulates them by repeated addition, reached without doing
// every addition one by one. Every rate search of the program walks such a
// grid; the solver's (start 0, step 0.00001) is the default.
//
// Within one binade [2^e, 2^(e+1)) every value is a multiple of its spacing u,
// so r + step rounds to r + d with the same d for every r, as long as the sum
// stays inside the binade and the step is not an odd multiple of u/2 (a tie,
// whose rounding would depend on r). There, m additions equal one exact
// r + m*d. Elsewhere (near zero, at the top of a binade, in a binade with
// ties) the walker adds one step at a time.

#include <cstdint>

namespace fa3 {

inline constexpr double kDefaultGridStep = 0.00001;

class TrialRateGrid {
 public:
  TrialRateGrid() = default;
  TrialRateGrid(double start, double step) : rate_(start), step_(step) {}

  double StepSize() const { return step_; }
  std::int64_t Index() const { return index_; }
  double Rate() const { return rate_; }

  void Step();
  void Advance(std::int64_t steps);
  // Moves to the first index (from here on) whose rate is not below target.
  // target must stay far below the rate at which adding the step no longer
  // changes it (about 2^52 steps).
  void AdvanceUntilAtLeast(double target);

  // The grid point with the given index, from the start.
  static TrialRateGrid At(std::int64_t index);
  static TrialRateGrid At(std::int64_t index, double start, double step);

 private:
  // Increment d shared by the next `room` additions, or false when only a
  // single addition is safe here.
  bool FixedIncrement(double& d, std::int64_t& room) const;

  std::int64_t index_ = 0;
  double rate_ = 0.0;
  double step_ = kDefaultGridStep;
};

}  // namespace fa3
