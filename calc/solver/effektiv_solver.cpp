#include "calc/solver/effektiv_solver.h"

#include <algorithm>
#include <cmath>

#include "common/rate_search/exact_search.h"
#include "common/rate_search/monthly_stream.h"
#include "common/rate_search/search_progress.h"
#include "common/rate_search/trial_rate_grid.h"

namespace fa3 {

SolverCheck CEffektivSolver::CheckInput(const double* outlays, const double* returns, std::size_t n) {
  SolverCheck check;
  check.rowCount = n;
  for (std::size_t i = 0; i < n; ++i) {
    check.sumOutlays += outlays[i];
  }
  for (std::size_t i = 0; i < n; ++i) {
    check.sumReturns += returns[i];
  }
  check.tooFewRows = n <= 2;
  check.sumsWrong = !(check.sumOutlays < check.sumReturns);
  return check;
}

int CEffektivSolver::ProgressValue(double gap, double firstGap) { return SearchProgress(gap, firstGap); }

double CEffektivSolver::EffectiveRateLimit(double rateLimit) {
  if (std::isnan(rateLimit)) {
    return kRateLimit;
  }
  return std::clamp(rateLimit, kRateStep, kMaxRateLimit);
}

namespace {

class ProgressReporter {
 public:
  explicit ProgressReporter(const CEffektivSolver::ProgressHook& hook) : hook_(hook) {}

  void Start() { Show(0); }

  void FirstPass(double gap) {
    firstGap_ = gap;
    Show(CEffektivSolver::ProgressValue(gap, firstGap_));
  }

  // On the way: only values above the last one shown.
  void Rising(double gap) {
    const int value = CEffektivSolver::ProgressValue(gap, firstGap_);
    if (value > shown_) {
      Show(value);
    }
  }

  // The last pass, as the scan reports it.
  void LastPass(double gap) { Show(CEffektivSolver::ProgressValue(gap, firstGap_)); }

 private:
  void Show(int value) {
    shown_ = value;
    if (hook_) {
      hook_(value);
    }
  }

  const CEffektivSolver::ProgressHook& hook_;
  double firstGap_ = 0.0;
  int shown_ = 0;
};

// First pass index of the scan after which the trial rate is no longer below
// target (the scan tests only after a pass, so at least 1).
std::int64_t PassesReaching(double target) {
  return std::max<std::int64_t>(1, FirstIndexAtLeast(0.0, kRateStep, target));
}

}  // namespace

// The scan's pass k + 1 computes A and B at grid point r_k; afterwards the
// trial rate is r_(k+1), the question comes after pass kq (the first with
// r_kq >= 1) and the limit after pass klim. The fast search finds the first
// crossing index in the same ranges, so passes, rate, question and the last
// progress value come out as the scan's.
SolverResult CEffektivSolver::Solve(const double* outlays, const double* returns, std::size_t n,
                                    const SolverCheck& check, const ProgressHook& progress,
                                    const AskContinueHook& askContinue, double rateLimit) {
  SolverResult result;
  ProgressReporter reporter(progress);
  reporter.Start();
  if (!check.Passed()) {
    result.aborted = true;
    return result;
  }

  const CashFlowPresentValues flow(outlays, returns, n);
  MonthlyStreamStop stop(flow, [&reporter](double gap) { reporter.Rising(gap); });
  ExactSearch search(stop);
  std::int64_t ownEvaluations = 0;  // the points the scan reports, outside the search
  auto evaluate = [&](const TrialRateGrid& at) {
    ++ownEvaluations;
    return flow.At(at.Rate());
  };
  auto countWork = [&] {
    result.evaluations = ownEvaluations + search.Work().evaluations;
    result.boundEvaluations = search.Work().bounds;
  };

  TrialRateGrid grid(0.0, kRateStep);
  const PresentValues first = evaluate(grid);
  reporter.FirstPass(first.Gap());
  auto foundAt = [&](const TrialRateGrid& at) {
    countWork();
    TrialRateGrid after = at;
    after.Step();
    result.passes = after.Index();
    result.rate = after.Rate() - kRateStep;  // as the scan computes it
    return result;
  };
  if (first.Crossed()) {
    return foundAt(grid);
  }
  grid.Step();

  // The scan's last report before it stops or asks.
  auto reportPass = [&](std::int64_t pass) { reporter.LastPass(evaluate(TrialRateGrid::At(pass - 1)).Gap()); };
  auto noRate = [&](std::int64_t passes, bool limitReached) {
    countWork();
    result.passes = passes;
    result.aborted = true;
    result.limitReached = limitReached;
    return result;
  };

  const std::int64_t questionAfter = PassesReaching(kQuestionRate);
  const std::int64_t limitAfter = PassesReaching(EffectiveRateLimit(rateLimit));
  if (search.FindStop(grid, std::min(questionAfter, limitAfter))) {
    reporter.LastPass(stop.Last().Gap());
    return foundAt(grid);
  }
  if (questionAfter <= limitAfter) {
    reportPass(questionAfter);
    const bool goOn = askContinue && askContinue();
    if (!goOn || questionAfter == limitAfter) {
      return noRate(questionAfter, goOn);
    }
    if (search.FindStop(grid, limitAfter)) {
      reporter.LastPass(stop.Last().Gap());
      return foundAt(grid);
    }
  }
  reportPass(limitAfter);
  return noRate(limitAfter, true);
}

}  // namespace fa3
