#include "calc/credit/leasing_engine.h"

#include <algorithm>
#include <cmath>

#include "calc/solver/effektiv_solver.h"
#include "calc/solver/grid_crossing_search.h"
#include "calc/solver/present_values.h"
#include "common/trial_rate_grid.h"

namespace fa3 {
namespace {

constexpr double kStartReturns = 1e99;

int BarPosition(double gap, double firstGap) {
  return std::clamp(CEffektivSolver::ProgressValue(gap, firstGap), 0, 100);
}

// The pass after which r is no longer below the limit (at least the first).
std::int64_t LastPass(double rateLimit) {
  return std::max<std::int64_t>(1, FirstIndexAtLeast(0.0, kLeasingRateStep, rateLimit));
}

}  // namespace

LeasingSeries MakeLeasingSeries(const LeasingInputs& in) {
  LeasingSeries s;
  if (in.termMonths < 0) return s;
  const auto months = static_cast<std::size_t>(in.termMonths) + 1;
  s.outlays.assign(months, 0.0);
  s.returns.assign(months, in.leaseRate);
  s.outlays[0] = in.leaseSum;
  if (in.termMonths == 0) {
    s.returns[0] = in.finalPayment + in.leaseRate;
    return s;
  }
  s.returns[0] = in.downPayment;
  s.returns[months - 1] = in.finalPayment + in.leaseRate;
  return s;
}

double LeasingTotal(const LeasingInputs& in) { return in.termMonths * in.leaseRate + in.finalPayment + in.downPayment; }

LeasingRefusal CheckLeasingInputs(const LeasingInputs& in) {
  if (in.termMonths < 1 || in.termMonths > kLeasingLongestTerm) return LeasingRefusal::Term;
  if (!(in.leaseSum > 0.0)) return LeasingRefusal::LeaseSum;
  if (!(in.downPayment < in.leaseSum)) return LeasingRefusal::DownPayment;
  return LeasingRefusal::None;
}

LeasingRateSearch SearchLeasingRatePlainScan(const LeasingSeries& series, double rateLimit) {
  LeasingRateSearch s;
  const std::size_t n = series.outlays.size();
  double a = kStartReturns;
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
        a = running;
      }
    }
    if (s.passes == 0) firstGap = a - b;
    s.progress = BarPosition(a - b, firstGap);
    ++s.passes;
    ++s.evaluations;
    r += kLeasingRateStep;
    if (!(a < b) && !(r < rateLimit)) {
      s.limitReached = true;
      break;
    }
  }
  s.rate = r - kLeasingRateStep;
  return s;
}

// Pass k evaluates grid point k - 1; the last pass is the one that leaves r
// at the limit.
LeasingRateSearch SearchLeasingRate(const LeasingSeries& series, double rateLimit) {
  LeasingRateSearch s;
  const CashFlowPresentValues flow(series.outlays.data(), series.returns.data(), series.outlays.size());
  GridCrossingSearch search(flow, s.evaluations, s.boundEvaluations);
  TrialRateGrid grid(0.0, kLeasingRateStep);
  const PresentValues first = search.Evaluate(grid);
  const double firstGap = first.Gap();
  const std::int64_t lastPass = LastPass(rateLimit);
  PresentValues values = first;
  bool found = first.Crossed();
  if (!found) {
    grid.Step();
    found = search.FindCrossing(grid, lastPass, values);
  }
  if (found) {
    grid.Step();
    s.passes = grid.Index();
    s.rate = grid.Rate() - kLeasingRateStep;
    s.progress = BarPosition(values.Gap(), firstGap);
    return s;
  }
  s.limitReached = true;
  s.passes = lastPass;
  const TrialRateGrid lastPoint = TrialRateGrid::At(lastPass - 1, 0.0, kLeasingRateStep);
  s.progress = BarPosition(search.Evaluate(lastPoint).Gap(), firstGap);
  TrialRateGrid after = lastPoint;
  after.Step();
  s.rate = after.Rate() - kLeasingRateStep;
  return s;
}

}  // namespace fa3
