// The instalment credit's and the leasing contract's rate searches, one pass
// per trial rate.
#include <algorithm>
#include <cmath>

#include "common/rate_search/monthly_stream.h"
#include "common/rate_search/search_progress.h"
#include "tests/reference/reference_scans.h"

namespace fa3 {
namespace {

int InstalmentBar(double presentValue, double volume, double startingGap) {
  return std::clamp(SearchProgress(presentValue - volume, startingGap), 0, 100);
}

int LeasingBar(double gap, double firstGap) { return std::clamp(SearchProgress(gap, firstGap), 0, 100); }

}  // namespace

InstalmentRateSearch SearchInstalmentRatePlainScan(double volume, int termMonths, double instalment) {
  InstalmentRateSearch s;
  // Outside these bounds the result keeps ran unset. Inside them the start value is not below the
  // volume, so the loop makes at least one pass.
  if (!(kInstalmentStartValue >= volume && termMonths <= kInstalmentLongestSearchedTerm)) return s;
  s.ran = true;
  double undiscounted = 0.0;
  // Any power of 1.0 is 1, so this adds up the plain instalments. The gap it gives equals that of
  // the first pass at rate 0 and is the scale for the progress bar.
  for (int t = 1; t <= termMonths; ++t) undiscounted += instalment / std::pow(1.0, t / 12.0);
  const double d0 = undiscounted - volume;
  double r = 0.0;
  double pv = kInstalmentStartValue;
  while (!(pv < volume)) {
    pv = 0.0;
    for (int t = 1; t <= termMonths; ++t) pv += instalment / std::pow(1.0 + r, t / 12.0);
    ++s.evaluations;
    ++s.passes;
    // The rate moves on before the loop tests pv, so the rate returned lies one step above the one
    // that gave pv. The leasing search below takes that step back.
    r += kInstalmentRateStep;
    if (r > kInstalmentGiveUpRate) {
      s.gaveUp = true;
      r = kInstalmentGaveUpRate;
      pv = 0.0;
    }
    s.progress = InstalmentBar(pv, volume, d0);
    if (s.gaveUp) break;  // even when 0 is not below the amount
  }
  s.rate = r;
  return s;
}

// Both series are indexed by month, and returns must be at least as long as outlays.
LeasingRateSearch SearchLeasingRatePlainScan(const LeasingSeries& series, double rateLimit) {
  LeasingRateSearch s;
  const std::size_t n = series.outlays.size();
  double a = kStartPresentValueReturns;
  double b = 0.0;
  double r = 0.0;
  double firstGap = 0.0;
  while (!(a < b)) {
    const double base = 1.0 + r;
    b = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
      if (series.outlays[i] != 0.0) b += series.outlays[i] / std::pow(base, static_cast<double>(i) / 12.0);
    }
    double running = 0.0;
    for (std::size_t j = 0; j < n; ++j) {
      if (series.returns[j] != 0.0) {
        running += series.returns[j] / std::pow(base, static_cast<double>(j) / 12.0);
        // Set only by a nonzero return: if there are none, a keeps its start value.
        a = running;
      }
    }
    if (s.passes == 0) firstGap = a - b;
    s.progress = LeasingBar(a - b, firstGap);
    ++s.passes;
    ++s.evaluations;
    r += kLeasingRateStep;
    // A rate found on the very pass that reaches the limit still counts as found. A NaN makes a <
    // b false, so the search then runs on to this limit.
    if (!(a < b) && !(r < rateLimit)) {
      s.limitReached = true;
      break;
    }
  }
  s.rate = r - kLeasingRateStep;
  return s;
}

}  // namespace fa3
