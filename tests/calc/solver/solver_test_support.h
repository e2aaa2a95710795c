/*
 * Hands two equally long payment series to a solver given as a function pointer and records the
 * result, the progress values and the number of continue questions, so that a test can check them
 * after the call.
 */
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "calc/solver/effektiv_solver.h"

namespace fa3::solver_test {

struct Stream {
  std::vector<double> outlays;
  std::vector<double> returns;

  // size() reads outlays alone, so a test that resizes one vector must resize the other as well.
  explicit Stream(std::size_t months = 0) : outlays(months, 0.0), returns(months, 0.0) {}
  std::size_t size() const { return outlays.size(); }
  SolverCheck Check() const { return CEffektivSolver::CheckInput(outlays.data(), returns.data(), size()); }
};

using SolverFunction = SolverResult (*)(const double*, const double*, std::size_t, const SolverCheck&,
                                        const CEffektivSolver::ProgressHook&, const CEffektivSolver::AskContinueHook&,
                                        double);

struct Run {
  SolverResult result;
  std::vector<int> progress;
  int questions = 0;
};

// Without an explicit check the stream's own is used. Both hooks refer to the local run, so a
// solver must not call them after it returns.
inline Run RunSolver(SolverFunction solve, const Stream& stream, bool goOn, double rateLimit = kRateLimit,
                     std::optional<SolverCheck> check = std::nullopt) {
  Run run;
  const SolverCheck used = check ? *check : stream.Check();
  run.result = solve(
      stream.outlays.data(), stream.returns.data(), stream.size(), used,
      [&run](int value) { run.progress.push_back(value); },
      [&run, goOn] {
        ++run.questions;
        return goOn;
      },
      rateLimit);
  return run;
}

}  // namespace fa3::solver_test
