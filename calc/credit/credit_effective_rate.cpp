#include "calc/credit/credit_effective_rate.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "common/rate_search/exact_search.h"
#include "common/rate_search/monthly_stream.h"
#include "common/rate_search/search_progress.h"
#include "common/rate_search/trial_rate_grid.h"

namespace fa3 {
namespace {

bool Searched(double volume, int termMonths) {
  return kInstalmentStartValue >= volume && termMonths <= kInstalmentLongestSearchedTerm;
}

// The undiscounted rates minus the amount.
double StartingGap(double volume, int termMonths, double instalment) {
  double sum = 0.0;
  for (int t = 1; t <= termMonths; ++t) sum += instalment / std::pow(1.0, t / 12.0);
  return sum - volume;
}

int BarPosition(double presentValue, double volume, double startingGap) {
  return std::clamp(SearchProgress(presentValue - volume, startingGap), 0, 100);
}

// The first grid index whose rate is above the give-up rate: the pass that
// leaves r there gives up.
std::int64_t GiveUpPass() {
  TrialRateGrid grid(0.0, kInstalmentRateStep);
  grid.AdvanceUntilAtLeast(kInstalmentGiveUpRate);
  while (!(grid.Rate() > kInstalmentGiveUpRate)) grid.Step();
  return grid.Index();
}

}  // namespace

// The scan's pass k evaluates grid point k - 1; the pass that gives up is the
// one after which r is above 0.3, and it gives up even when it crosses.
InstalmentRateSearch SearchInstalmentRate(double volume, int termMonths, double instalment) {
  InstalmentRateSearch s;
  if (!Searched(volume, termMonths)) return s;
  s.ran = true;
  const double d0 = StartingGap(volume, termMonths, instalment);
  const std::int64_t giveUpPass = GiveUpPass();

  TrialRateGrid grid(0.0, kInstalmentRateStep);
  bool found = false;
  double pv = 0.0;
  if (termMonths <= 0 || instalment == 0.0) {
    // PV is 0 at every rate: the first pass decides.
    found = 0.0 < volume && giveUpPass > 1;
  } else {
    // The amount as the outlay of month 0 (K / 1 is K), the rates as returns.
    std::vector<double> outlays(static_cast<std::size_t>(termMonths) + 1, 0.0);
    std::vector<double> returns(outlays.size(), instalment);
    outlays[0] = volume;
    returns[0] = 0.0;
    const CashFlowPresentValues flow(outlays.data(), returns.data(), outlays.size());
    MonthlyStreamStop stop(flow);
    ExactSearch search(stop);
    found = search.FindStop(grid, giveUpPass - 1);
    pv = stop.Last().returns;
    s.evaluations = search.Work().evaluations;
    s.boundEvaluations = search.Work().bounds;
  }
  if (found) {
    grid.Step();
    s.passes = grid.Index();
    s.rate = grid.Rate();
    s.progress = BarPosition(pv, volume, d0);
  } else {
    s.passes = giveUpPass;
    s.gaveUp = true;
    s.rate = kInstalmentGaveUpRate;
    s.progress = BarPosition(0.0, volume, d0);
  }
  return s;
}

}  // namespace fa3
