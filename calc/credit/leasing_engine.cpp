#include "calc/credit/leasing_engine.h"

#include <algorithm>
#include <cmath>

#include "common/rate_search/exact_search.h"
#include "common/rate_search/monthly_stream.h"
#include "common/rate_search/search_progress.h"
#include "common/rate_search/trial_rate_grid.h"

namespace fa3 {
namespace {

int BarPosition(double gap, double firstGap) { return std::clamp(SearchProgress(gap, firstGap), 0, 100); }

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
  if (in.termMonths < 0 || in.termMonths > kLeasingLongestTerm) return LeasingRefusal::Term;
  // A term of 0 is one undiscounted month: the leasing sum against the final
  // payment and the rate, whatever the rate. Only when they reach it does the
  // search never end; otherwise it stops at once.
  if (in.termMonths == 0) {
    if (in.finalPayment + in.leaseRate < in.leaseSum) return LeasingRefusal::None;
    return in.leaseSum > 0.0 ? LeasingRefusal::SingleMonth : LeasingRefusal::LeaseSum;
  }
  if (!(in.leaseSum > 0.0)) return LeasingRefusal::LeaseSum;
  if (!(in.downPayment < in.leaseSum)) return LeasingRefusal::DownPayment;
  return LeasingRefusal::None;
}

// Pass k evaluates grid point k - 1; the last pass is the one that leaves r
// at the limit.
LeasingRateSearch SearchLeasingRate(const LeasingSeries& series, double rateLimit) {
  LeasingRateSearch s;
  const CashFlowPresentValues flow(series.outlays.data(), series.returns.data(), series.outlays.size());
  MonthlyStreamStop stop(flow);
  ExactSearch search(stop);
  TrialRateGrid grid(0.0, kLeasingRateStep);
  const PresentValues first = flow.At(grid.Rate());
  const double firstGap = first.Gap();
  const std::int64_t lastPass = LastPass(rateLimit);
  PresentValues values = first;
  bool found = first.Crossed();
  if (!found) {
    grid.Step();
    found = search.FindStop(grid, lastPass);
    values = stop.Last();
  }
  s.evaluations = 1 + search.Work().evaluations;
  s.boundEvaluations = search.Work().bounds;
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
  ++s.evaluations;
  s.progress = BarPosition(flow.At(lastPoint.Rate()).Gap(), firstGap);
  TrialRateGrid after = lastPoint;
  after.Step();
  s.rate = after.Rate() - kLeasingRateStep;
  return s;
}

}  // namespace fa3
