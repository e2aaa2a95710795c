#include "calc/solver/effektiv_solver.h"

#include <algorithm>
#include <cmath>

#include "calc/solver/present_values.h"
#include "common/trial_rate_grid.h"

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

int CEffektivSolver::ProgressValue(double gap, double firstGap) {
  if (firstGap == 0.0) {
    return 100;
  }
  const double value = 100.0 - gap / firstGap * 100.0;
  if (std::isnan(value)) {
    return 0;
  }
  return static_cast<int>(std::trunc(std::clamp(value, -1e9, 1e9)));
}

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
  TrialRateGrid grid;
  grid.AdvanceUntilAtLeast(target);
  return std::max<std::int64_t>(1, grid.Index());
}

class FastSearch {
 public:
  FastSearch(const CashFlowPresentValues& flow, ProgressReporter& reporter, SolverResult& result)
      : flow_(flow), reporter_(reporter), result_(result) {}

  PresentValues Evaluate(const TrialRateGrid& grid) {
    ++result_.evaluations;
    return flow_.At(grid.Rate());
  }

  // Looks for the first grid index in [grid.Index(), end) at which A < B.
  // Leaves grid there (and its present values in found), or at end.
  bool FindCrossing(TrialRateGrid& grid, std::int64_t end, PresentValues& found) {
    if (flow_.NeverCrosses()) {
      if (grid.Index() < end) {
        grid.Advance(end - grid.Index());
      }
      return false;
    }
    while (grid.Index() < end) {
      const std::int64_t span = std::min(width_, end - grid.Index());
      if (span == 1) {
        const PresentValues values = Evaluate(grid);
        if (values.Crossed()) {
          found = values;
          return true;
        }
        reporter_.Rising(values.Gap());
        grid.Step();
        width_ = 2;
        continue;
      }
      TrialRateGrid last = grid;
      last.Advance(span - 1);
      ++result_.boundEvaluations;
      const StretchBound bound = flow_.Bound(grid.Rate(), last.Rate());
      if (bound.clear) {
        reporter_.Rising(bound.gapEstimate);
        grid = last;
        grid.Step();
        width_ = std::min(span * 2, kMaxWidth);
      } else {
        width_ = span / 2;
      }
    }
    return false;
  }

 private:
  static constexpr std::int64_t kMaxWidth = std::int64_t{1} << 40;

  const CashFlowPresentValues& flow_;
  ProgressReporter& reporter_;
  SolverResult& result_;
  std::int64_t width_ = 16;
};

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
  FastSearch search(flow, reporter, result);

  TrialRateGrid grid;
  const PresentValues first = search.Evaluate(grid);
  reporter.FirstPass(first.Gap());
  auto foundAt = [&](const TrialRateGrid& at) {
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
  auto reportPass = [&](std::int64_t pass) { reporter.LastPass(search.Evaluate(TrialRateGrid::At(pass - 1)).Gap()); };
  auto noRate = [&](std::int64_t passes, bool limitReached) {
    result.passes = passes;
    result.aborted = true;
    result.limitReached = limitReached;
    return result;
  };

  const std::int64_t questionAfter = PassesReaching(kQuestionRate);
  const std::int64_t limitAfter = PassesReaching(EffectiveRateLimit(rateLimit));
  PresentValues values;
  if (search.FindCrossing(grid, std::min(questionAfter, limitAfter), values)) {
    reporter.LastPass(values.Gap());
    return foundAt(grid);
  }
  if (questionAfter <= limitAfter) {
    reportPass(questionAfter);
    const bool goOn = askContinue && askContinue();
    if (!goOn || questionAfter == limitAfter) {
      return noRate(questionAfter, goOn);
    }
    if (search.FindCrossing(grid, limitAfter, values)) {
      reporter.LastPass(values.Gap());
      return foundAt(grid);
    }
  }
  reportPass(limitAfter);
  return noRate(limitAfter, true);
}

}  // namespace fa3
