/*
 * Checks the jumps of TrialRateGrid against plain repeated addition of the step. The rates are
 * compared exactly, not within a tolerance, because the grid must reproduce the rounding error
 * that builds up with each addition. A plain loop records index and rate pairs first; then the
 * grid must give the same pairs when asked by index, when advanced in pieces and when sent to a
 * target rate.
 */
#include "common/rate_search/trial_rate_grid.h"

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

// Must be in ascending order: the walk compares the rate only with the first target not yet
// reached.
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
      // One step can pass several powers at once near zero, so the bound is doubled until it lies
      // above r again.
      while (r >= nextPowerOfTwo) {
        nextPowerOfTwo *= 2.0;
      }
    }
    // The spacing of doubles changes at a power of two, and with it the rounding of each addition.
    // So the points within four steps before it and the four from the crossing on are kept, plus
    // one point in 4194304 elsewhere.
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
  // The last target equals the loop's bound, so it can only be reached after the loop has ended.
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
      // The minimum keeps a jump from passing the next sample. The piece lengths run 1, 4, 13, 40
      // and so on, up to 1000003, so that jumps begin and end at irregular places.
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

// Other searches walk grids with other starts and steps, some of them below
// zero at first: jumps must still land where repeated addition does.
TEST(TrialRateGrid, OtherStartsAndStepsAgreeWithRepeatedAddition) {
  struct Grid {
    double start, step;
    std::int64_t length;
  };
  const Grid grids[] = {{0.0, 0.000001, 3'000'000},
                        {-0.5, 0.0001, 200'000},
                        {0.01, 0.00005, 400'000},
                        {-1.0, 0.1, 1'000},
                        {0.0, 0.001, 2'000'000}};
  for (const Grid& g : grids) {
    double r = g.start;
    TrialRateGrid grid(g.start, g.step);
    std::int64_t piece = 1;
    for (std::int64_t k = 0; k < g.length; ++k) {
      // The grid jumps ahead and waits until the additions catch up, so the two are compared only
      // where a jump landed. The pieces run 1, 8, 57, 400 and stay at or below 10007.
      if (grid.Index() == k) {
        ASSERT_EQ(grid.Rate(), r) << "start " << g.start << " step " << g.step << " index " << k;
        grid.Advance(piece);
        piece = piece * 7 % 10007 + 1;
      }
      r += g.step;
    }
    TrialRateGrid toTarget(g.start, g.step);
    // Three quarters of the way along: start -1.0, step 0.1 and length 1000 give the target 74.
    const double target = g.start + 0.75 * g.step * static_cast<double>(g.length);
    toTarget.AdvanceUntilAtLeast(target);
    double s = g.start;
    std::int64_t n = 0;
    while (s < target) {
      s += g.step;
      ++n;
    }
    EXPECT_EQ(toTarget.Index(), n) << "start " << g.start << " step " << g.step;
    EXPECT_EQ(toTarget.Rate(), s) << "start " << g.start << " step " << g.step;
  }
}

}  // namespace
}  // namespace fa3
