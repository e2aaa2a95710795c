#include "calc/solver/trial_rate_grid.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "calc/solver/effektiv_solver.h"

namespace fa3 {
namespace {

struct Sample {
  std::int64_t index;
  double rate;
};

constexpr std::array<double, 10> kTargets = {1e-5, 2e-5, 3.3e-5, 0.1, 0.5, 1.0, 1.5, 2.0, 4096.0, kRateLimit};

// One walk by plain addition up to the rate limit (a second or two) against
// the walker: the points around every power of two, a regular sample in
// between, and the first index at which each target is reached.
TEST(TrialRateGrid, JumpsAgreeWithAddingOneStepAtATime) {
  std::vector<Sample> samples;
  std::vector<Sample> reached;
  double r = 0.0;
  std::int64_t k = 0;
  double nextPowerOfTwo = 0x1p-20;
  std::int64_t keepUntil = 4;
  while (r < kRateLimit) {
    if (r >= nextPowerOfTwo) {
      keepUntil = k + 4;
      while (r >= nextPowerOfTwo) {
        nextPowerOfTwo *= 2.0;
      }
    }
    if (k < keepUntil || r + 4 * kRateStep >= nextPowerOfTwo || (k & 0x3fffff) == 0) {
      samples.push_back({k, r});
    }
    while (reached.size() < kTargets.size() && r >= kTargets[reached.size()]) {
      reached.push_back({k, r});
    }
    r += kRateStep;
    ++k;
  }
  samples.push_back({k, r});
  while (reached.size() < kTargets.size() && r >= kTargets[reached.size()]) {
    reached.push_back({k, r});
  }
  ASSERT_GT(samples.size(), 300u);

  for (const Sample& s : samples) {
    ASSERT_EQ(TrialRateGrid::At(s.index).Rate(), s.rate) << "index " << s.index;
  }

  TrialRateGrid grid;
  std::int64_t piece = 1;
  for (const Sample& s : samples) {
    while (grid.Index() < s.index) {
      grid.Advance(std::min(piece, s.index - grid.Index()));
      piece = piece * 3 % 1000003 + 1;
    }
    ASSERT_EQ(grid.Rate(), s.rate) << "index " << s.index << " in pieces";
  }

  ASSERT_EQ(reached.size(), kTargets.size());
  for (std::size_t i = 0; i < kTargets.size(); ++i) {
    TrialRateGrid toTarget;
    toTarget.AdvanceUntilAtLeast(kTargets[i]);
    EXPECT_EQ(toTarget.Index(), reached[i].index) << "target " << kTargets[i];
    EXPECT_EQ(toTarget.Rate(), reached[i].rate) << "target " << kTargets[i];
  }
}

TEST(TrialRateGrid, QuestionComesAfterPass100001) {
  TrialRateGrid grid;
  grid.AdvanceUntilAtLeast(kQuestionRate);
  EXPECT_EQ(grid.Index(), 100001);
  EXPECT_LT(TrialRateGrid::At(100000).Rate(), 1.0);
}

}  // namespace
}  // namespace fa3
