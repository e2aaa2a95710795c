// The securities' yield searches, one present value per grid point.
#include "common/rate_search/trial_rate_grid.h"
#include "tests/reference/reference_scans.h"

namespace fa3 {

ScanOutcome PlainScan(const YieldScan& scan) {
  const std::int64_t limit = LimitIndex(scan);
  std::int64_t evaluations = 0;
  TrialRateGrid grid(scan.start, scan.step);
  while (grid.Index() < limit) {
    ++evaluations;
    if (scan.presentValue(grid.Rate()) < scan.target) {
      ScanOutcome out = FoundAt(grid.Index(), scan);
      out.evaluations = evaluations;
      return out;
    }
    grid.Step();
  }
  ScanOutcome out;
  out.evaluations = evaluations;
  return out;
}

}  // namespace fa3
