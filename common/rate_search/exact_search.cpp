/*
 * Walks the grid in stretches that double in width after a successful proof and halve after a
 * failed one, down to single points tested exactly. Width and failure counts outlive a call, so a
 * resumed search keeps its pace.
 */
#include "common/rate_search/exact_search.h"

#include <algorithm>

namespace fa3 {

bool ExactSearch::FindStop(TrialRateGrid& grid, std::int64_t end) {
  if (test_.NeverStops()) {
    if (grid.Index() < end) grid.Advance(end - grid.Index());
    return false;
  }
  while (grid.Index() < end) {
    const std::int64_t span = std::min(width_, end - grid.Index());
    if (span == 1) {
      ++work_.evaluations;
      if (test_.StopsAt(grid.Rate())) return true;
      grid.Step();
      if (testsBeforeBound_ > 0) {
        --testsBeforeBound_;
        width_ = 1;
      } else {
        width_ = 2;
      }
      continue;
    }
    // Both ends belong to the proof, so 16 points from index 0 end at 15.
    TrialRateGrid last = grid;
    last.Advance(span - 1);
    ++work_.bounds;
    if (test_.ProvenClear(grid.Rate(), last.Rate())) {
      grid = last;
      grid.Step();
      width_ = std::min(span * 2, kMaxWidth);
      failedPairs_ = 0;
    } else {
      // The grid stays put: the unproven stretch is retried from the same point, 16, 8, 4, 2, then
      // 1.
      width_ = span / 2;
      if (span == 2) {
        // Where even two points cannot be cleared, proofs keep failing for
        // a while: test more points between tries, up to 2^kMaxFailedPairs - 1.
        failedPairs_ = std::min(failedPairs_ + 1, kMaxFailedPairs);
        testsBeforeBound_ = (std::int64_t{1} << failedPairs_) - 1;
      }
    }
  }
  return false;
}

std::int64_t FirstIndexAtLeast(double start, double step, double target) {
  TrialRateGrid grid(start, step);
  grid.AdvanceUntilAtLeast(target);
  return grid.Index();
}

}  // namespace fa3
