// The cash-flow solver's search, one pass per trial rate.
#include <cmath>

#include "common/rate_search/monthly_stream.h"
#include "tests/reference/reference_scans.h"

namespace fa3 {

SolverResult SolverPlainScan(const double* outlays, const double* returns, std::size_t n, const SolverCheck& check,
                             const CEffektivSolver::ProgressHook& progress,
                             const CEffektivSolver::AskContinueHook& askContinue, double rateLimit) {
  const double limit = CEffektivSolver::EffectiveRateLimit(rateLimit);
  SolverResult result;
  double a = kStartPresentValueReturns;
  double b = kStartPresentValueOutlays;
  double r = 0.0;
  double firstGap = 0.0;
  bool asked = false;
  // These values make the loop condition false at once, so a failed check costs no pass and ends
  // with rate 0 and aborted set.
  if (!check.Passed()) {
    a = 0.0;
    b = 1.0;
    result.aborted = true;
  }
  // Reported even when the check has failed and no pass follows.
  if (progress) {
    progress(0);
  }
  while (!(a < b)) {
    const double base = 1.0 + r;
    b = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
      if (outlays[i] != 0.0) {
        b += outlays[i] / std::pow(base, static_cast<double>(i) / 12.0);
      }
    }
    double running = 0.0;
    for (std::size_t j = 0; j < n; ++j) {
      if (returns[j] != 0.0) {
        running += returns[j] / std::pow(base, static_cast<double>(j) / 12.0);
        // Without a nonzero return, a keeps its start value from pass to pass.
        a = running;
      }
    }
    const double gap = a - b;
    if (result.passes == 0) {
      firstGap = gap;
    }
    if (progress) {
      progress(CEffektivSolver::ProgressValue(gap, firstGap));
    }
    ++result.passes;
    ++result.evaluations;
    r += kRateStep;
    if (a < b) {
      break;  // found: no question, no limit
    }
    // Asked at most once, on the first pass whose next rate reaches kQuestionRate. A missing hook
    // counts as a no. This stands before the limit test, so a refusal ends the search without
    // limitReached.
    if (!(r < kQuestionRate) && !asked) {
      asked = true;
      if (!askContinue || !askContinue()) {
        result.aborted = true;
        break;
      }
    }
    if (!(r < limit)) {
      result.aborted = true;
      result.limitReached = true;
      break;
    }
  }
  // r was already advanced after the last pass, so one step is taken back to the rate that was
  // evaluated. An aborted search gives 0.
  result.rate = result.aborted ? 0.0 : r - kRateStep;
  return result;
}

}  // namespace fa3
