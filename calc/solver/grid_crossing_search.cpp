/*
 * Walks the grid from the caller's position in stretches. A stretch whose bound is clear is jumped
 * over whole, and one that is not is halved, down to a single point that is evaluated exactly. So
 * a crossing is reported only from exact present values, never from a bound. The stretch width is
 * kept between calls.
 */
#include "calc/solver/grid_crossing_search.h"

#include <algorithm>
#include <utility>

namespace fa3 {

GridCrossingSearch::GridCrossingSearch(const CashFlowPresentValues& flow, std::int64_t& evaluations,
                                       std::int64_t& boundEvaluations, MovedOnHook movedOn)
    : flow_(flow), evaluations_(evaluations), boundEvaluations_(boundEvaluations), movedOn_(std::move(movedOn)) {}

PresentValues GridCrossingSearch::Evaluate(const TrialRateGrid& grid) {
  ++evaluations_;
  return flow_.At(grid.Rate());
}

bool GridCrossingSearch::FindCrossing(TrialRateGrid& grid, std::int64_t end, PresentValues& found) {
  if (flow_.NeverCrosses()) {
    if (grid.Index() < end) {
      grid.Advance(end - grid.Index());
    }
    return false;
  }
  while (grid.Index() < end) {
    const std::int64_t span = std::min(width_, end - grid.Index());
    if (span == 1) {
      const PresentValues values = Evaluate(grid);
      if (values.Crossed()) {
        found = values;
        return true;
      }
      if (movedOn_) {
        movedOn_(values.Gap());
      }
      grid.Step();
      width_ = 2;
      continue;
    }
    TrialRateGrid last = grid;
    last.Advance(span - 1);
    ++boundEvaluations_;
    const StretchBound bound = flow_.Bound(grid.Rate(), last.Rate());
    if (bound.clear) {
      if (movedOn_) {
        movedOn_(bound.gapEstimate);
      }
      grid = last;
      grid.Step();
      // Growth starts from the span just cleared, which end may have cut below width_.
      width_ = std::min(span * 2, kMaxWidth);
    } else {
      // The grid stays put, so an unclear 16 shrinks through 8, 4 and 2 to 1.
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
