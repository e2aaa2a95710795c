// The cash-flow rate search: the fast search on a stream of 999 999 months,
// and fast against plain scan on shorter ones; streams whose present values
// cancel far inside the rounding of their sums, up to the 100 % question
// (FastCancelling, FastCancellingTail: the target is 0.1 s up to 3,000
// months), and the worst case, a stream decided by rounding (FastRoundingNoise).
//
// Counters: passes (what the plain scan needs, equal for both), evaluations
// (present values computed exactly at one trial rate), bounds (stretches
// bounded at once) and sweeps (both together, each one run over the stream);
// the plain scan does one evaluation per pass.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstddef>
#include <random>
#include <vector>

#include "calc/solver/effektiv_solver.h"
#include "tests/reference/reference_scans.h"

namespace {

struct Stream {
  std::vector<double> outlays;
  std::vector<double> returns;
};

// 100 000 paid out at month 0, then every month a return that makes an
// effective rate of about 10 % p.a., varied a little from month to month.
Stream Perpetuity(std::size_t months) {
  Stream s{std::vector<double>(months, 0.0), std::vector<double>(months, 0.0)};
  s.outlays[0] = 100000.0;
  const double instalment = 100000.0 * (std::pow(1.10, 1.0 / 12.0) - 1.0);
  for (std::size_t m = 1; m < months; ++m) {
    const double wobble = 1.0 + 0.05 * std::sin(static_cast<double>(m));
    s.returns[m] = std::round(instalment * wobble * 100.0) / 100.0;
  }
  return s;
}

template <auto Solver>
void RunSearch(benchmark::State& state) {
  const Stream s = Perpetuity(static_cast<std::size_t>(state.range(0)));
  const fa3::SolverCheck check = fa3::CEffektivSolver::CheckInput(s.outlays.data(), s.returns.data(), s.outlays.size());
  fa3::SolverResult result;
  for (auto _ : state) {
    result = Solver(
        s.outlays.data(), s.returns.data(), s.outlays.size(), check, [](int) {}, [] { return true; }, fa3::kRateLimit);
    benchmark::DoNotOptimize(result.rate);
  }
  state.counters["passes"] = static_cast<double>(result.passes);
  state.counters["evaluations"] = static_cast<double>(result.evaluations);
  state.counters["bounds"] = static_cast<double>(result.boundEvaluations);
  state.counters["sweeps"] = static_cast<double>(result.evaluations + result.boundEvaluations);
  state.counters["rate_pct"] = result.rate * 100.0;
}

void Fast(benchmark::State& state) { RunSearch<&fa3::CEffektivSolver::Solve>(state); }
void PlainScan(benchmark::State& state) { RunSearch<&fa3::SolverPlainScan>(state); }

// A stream that never crosses: the search runs up to the rate limit.
void FastToTheLimit(benchmark::State& state) {
  const std::size_t months = static_cast<std::size_t>(state.range(0));
  Stream s{std::vector<double>(months, 0.0), std::vector<double>(months, 0.0)};
  for (std::size_t m = 0; m < months; ++m) {
    s.outlays[m] = 100.0;
    s.returns[m] = m == 0 ? 200.0 : 100.0;
  }
  const fa3::SolverCheck check = fa3::CEffektivSolver::CheckInput(s.outlays.data(), s.returns.data(), months);
  fa3::SolverResult result;
  for (auto _ : state) {
    result = fa3::CEffektivSolver::Solve(
        s.outlays.data(), s.returns.data(), months, check, [](int) {}, [] { return true; });
    benchmark::DoNotOptimize(result.passes);
  }
  state.counters["passes"] = static_cast<double>(result.passes);
  state.counters["evaluations"] = static_cast<double>(result.evaluations);
  state.counters["bounds"] = static_cast<double>(result.boundEvaluations);
  state.counters["sweeps"] = static_cast<double>(result.evaluations + result.boundEvaluations);
  state.counters["limit"] = result.limitReached ? 1.0 : 0.0;
}

// Outlay and return of 1 in every month, the return of month 0 a hair
// larger: the present values cancel up to 1e-11 at every rate, far inside
// the rounding of the sums. The search runs up to the 100 % question, which
// is answered no. With `tail` the last month's outlay is a hair larger too,
// so that a month whose return falls short comes last.
Stream Cancelling(std::size_t months, bool tail) {
  Stream s{std::vector<double>(months, 1.0), std::vector<double>(months, 1.0)};
  s.returns[0] = 1.0 + 1e-11;
  if (tail) s.outlays[months - 1] = 1.0 + 1e-15;
  return s;
}

// The worst case: 1000 paid and returned every month, in a third of the
// months the return a few units in the last place above or below, and the
// return of month 0 above by a few units in the last place of the sums.
// Whether the computed sums cross is decided by the rounding of single
// additions, so the search tests point by point, as the scan does.
Stream RoundingNoise(std::size_t months) {
  Stream s{std::vector<double>(months, 1000.0), std::vector<double>(months, 1000.0)};
  std::mt19937_64 engine(31);
  for (std::size_t m = 1; m < months; ++m) {
    if (engine() % 3 == 0) {
      const double ulps = static_cast<double>(engine() % 9) - 4.0;
      s.returns[m] = 1000.0 * (1.0 + ulps * 0x1p-52);
    }
  }
  s.returns[0] += 4.0 * 1000.0 * static_cast<double>(months) * 0x1p-52;
  return s;
}

// Up to the 100 % question, answered no.
void RunToTheQuestion(benchmark::State& state, const Stream& s) {
  const fa3::SolverCheck check = fa3::CEffektivSolver::CheckInput(s.outlays.data(), s.returns.data(), s.outlays.size());
  fa3::SolverResult result;
  for (auto _ : state) {
    result = fa3::CEffektivSolver::Solve(
        s.outlays.data(), s.returns.data(), s.outlays.size(), check, [](int) {}, [] { return false; }, fa3::kRateLimit);
    benchmark::DoNotOptimize(result.passes);
  }
  state.counters["passes"] = static_cast<double>(result.passes);
  state.counters["evaluations"] = static_cast<double>(result.evaluations);
  state.counters["bounds"] = static_cast<double>(result.boundEvaluations);
  state.counters["aborted"] = result.aborted ? 1.0 : 0.0;
}

void FastCancelling(benchmark::State& state) {
  RunToTheQuestion(state, Cancelling(static_cast<std::size_t>(state.range(0)), false));
}
void FastCancellingTail(benchmark::State& state) {
  RunToTheQuestion(state, Cancelling(static_cast<std::size_t>(state.range(0)), true));
}
void FastRoundingNoise(benchmark::State& state) {
  RunToTheQuestion(state, RoundingNoise(static_cast<std::size_t>(state.range(0))));
}

}  // namespace

BENCHMARK(FastCancelling)->Arg(1000)->Arg(3000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(FastCancellingTail)->Arg(1000)->Arg(3000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(FastRoundingNoise)->Arg(3000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(Fast)->Arg(999999)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(Fast)->Arg(3000)->Unit(benchmark::kMillisecond);
BENCHMARK(PlainScan)->Arg(3000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(FastToTheLimit)->Arg(999999)->Unit(benchmark::kMillisecond)->Iterations(1);

BENCHMARK_MAIN();
