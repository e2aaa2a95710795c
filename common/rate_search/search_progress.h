#pragma once

namespace fa3 {

// The progress a rate search shows: 100 - gap / firstGap * 100, cut toward
// zero and kept within +-1e9. A first gap of 0 (balanced from the start)
// gives 100; a gap that is not a number (from infinite amounts) gives 0.
int SearchProgress(double gap, double firstGap);

}  // namespace fa3
