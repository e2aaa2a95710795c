/*
 * Turns a shrinking gap into a whole percentage: a first gap of 200 now at 25 gives 87.
 */
#include "common/rate_search/search_progress.h"

#include <algorithm>
#include <cmath>

namespace fa3 {

int SearchProgress(double gap, double firstGap) {
  if (firstGap == 0.0) return 100;
  const double value = 100.0 - gap / firstGap * 100.0;
  if (std::isnan(value)) return 0;
  return static_cast<int>(std::trunc(std::clamp(value, -1e9, 1e9)));
}

}  // namespace fa3
