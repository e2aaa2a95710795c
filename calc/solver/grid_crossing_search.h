#pragma once

// The first point of a trial-rate grid at which a stream's returns are worth
// less than its outlays (as CashFlowPresentValues::At computes them), found
// without evaluating every point: stretches of the grid that the bound proves
// free of a crossing are skipped at once, and the stretch grows while it
// stays clear. The point found is the one a plain scan would stop at.

#include <cstdint>
#include <functional>

#include "calc/solver/present_values.h"
#include "common/trial_rate_grid.h"

namespace fa3 {

class GridCrossingSearch {
 public:
  // Told the gap (an estimate for a skipped stretch) whenever the search
  // moves on without a crossing.
  using MovedOnHook = std::function<void(double gap)>;

  // Counts its work into evaluations (exact present values at one rate) and
  // boundEvaluations (stretches bounded at once).
  GridCrossingSearch(const CashFlowPresentValues& flow, std::int64_t& evaluations, std::int64_t& boundEvaluations,
                     MovedOnHook movedOn = {});

  PresentValues Evaluate(const TrialRateGrid& grid);

  // Looks for the first grid index in [grid.Index(), end) at which A < B.
  // Leaves grid there (and its present values in found), or at end.
  bool FindCrossing(TrialRateGrid& grid, std::int64_t end, PresentValues& found);

 private:
  static constexpr std::int64_t kMaxWidth = std::int64_t{1} << 40;

  const CashFlowPresentValues& flow_;
  std::int64_t& evaluations_;
  std::int64_t& boundEvaluations_;
  MovedOnHook movedOn_;
  std::int64_t width_ = 16;
};

// The first index of the grid (start, step) whose rate is not below target.
std::int64_t FirstIndexAtLeast(double start, double step, double target);

}  // namespace fa3
