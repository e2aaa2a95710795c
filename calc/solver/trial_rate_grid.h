#pragma once

// The trial rates r_0 = 0, r_{k+1} = r_k + kRateStep (rounded to double),
// reached without doing every addition one by one.
//
// Within one binade [2^e, 2^(e+1)) every value is a multiple of its spacing u,
// so r + step rounds to r + d with the same d for every r, as long as the sum
// stays inside the binade and the step is not an odd multiple of u/2 (a tie,
// whose rounding would depend on r). There, m additions equal one exact
// r + m*d. Elsewhere (near zero, at the top of a binade, in a binade with
// ties) the walker adds one step at a time.

#include <cstdint>

namespace fa3 {

class TrialRateGrid {
 public:
  std::int64_t Index() const { return index_; }
  double Rate() const { return rate_; }

  void Step();
  void Advance(std::int64_t steps);
  // Moves to the first index (from here on) whose rate is not below target.
  // target must not exceed kMaxRateLimit.
  void AdvanceUntilAtLeast(double target);

  // The grid point with the given index, from the start.
  static TrialRateGrid At(std::int64_t index);

 private:
  // Increment d shared by the next `room` additions, or false when only a
  // single addition is safe here.
  bool FixedIncrement(double& d, std::int64_t& room) const;

  std::int64_t index_ = 0;
  double rate_ = 0.0;
};

}  // namespace fa3
