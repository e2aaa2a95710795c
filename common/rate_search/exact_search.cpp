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
      width_ = 2;
      continue;
    }
    TrialRateGrid last = grid;
    last.Advance(span - 1);
    ++work_.bounds;
    if (test_.ProvenClear(grid.Rate(), last.Rate())) {
      grid = last;
      grid.Step();
      width_ = std::min(span * 2, kMaxWidth);
    } else {
      width_ = span / 2;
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
