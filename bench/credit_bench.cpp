// The rate searches of the installment credit and of leasing on their
// slowest plausible inputs, and the plain scan on the worked examples.
//
// Counters: passes (what the plain scan needs, equal for both), evaluations
// (present values at one trial rate) and bounds (stretches bounded at once).

#include <benchmark/benchmark.h>

#include "calc/credit/credit_effective_rate.h"
#include "calc/credit/leasing_engine.h"
#include "tests/reference/reference_scans.h"

namespace {

struct Instalment {
  double volume;
  int term;
  double instalment;
};

// 15000 over 36 months (16.47 %); 120 months just below 30 %; 120 months that
// give up at 30 %; the longest term that is still searched.
constexpr Instalment kInstalments[] = {
    {15000.0, 36, 522.5}, {100000.0, 120, 2380.0}, {100000.0, 120, 5000.0}, {100000.0, 1200, 2500.0}};

template <auto Search>
void InstalmentRate(benchmark::State& state) {
  const Instalment& in = kInstalments[state.range(0)];
  fa3::InstalmentRateSearch s;
  for (auto _ : state) {
    s = Search(in.volume, in.term, in.instalment);
    benchmark::DoNotOptimize(s);
  }
  state.counters["passes"] = static_cast<double>(s.passes);
  state.counters["evaluations"] = static_cast<double>(s.evaluations);
  state.counters["bounds"] = static_cast<double>(s.boundEvaluations);
  state.counters["percent"] = s.rate * 100.0;
}
BENCHMARK(InstalmentRate<fa3::SearchInstalmentRate>)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);
BENCHMARK(InstalmentRate<fa3::SearchInstalmentRatePlainScan>)->Arg(0)->Unit(benchmark::kMillisecond);

// The example (8.67 %); a few hundred percent; 120 months that never reach
// the outlay below the rate limit; the longest term at about 10 %.
const fa3::LeasingInputs kContracts[] = {{50000.0, 8000.0, 36, 1200.0, 5000.0},
                                         {50000.0, 40000.0, 36, 1200.0, 5000.0},
                                         {50000.0, 45000.0, 120, 3000.0, 0.0},
                                         {50000.0, 0.0, 1200, 400.0, 0.0}};

template <auto Search>
void LeasingRate(benchmark::State& state) {
  const fa3::LeasingSeries series = fa3::MakeLeasingSeries(kContracts[state.range(0)]);
  fa3::LeasingRateSearch s;
  for (auto _ : state) {
    s = Search(series, fa3::kLeasingRateLimit);
    benchmark::DoNotOptimize(s);
  }
  state.counters["passes"] = static_cast<double>(s.passes);
  state.counters["evaluations"] = static_cast<double>(s.evaluations);
  state.counters["bounds"] = static_cast<double>(s.boundEvaluations);
  state.counters["percent"] = s.rate * 100.0;
}
BENCHMARK(LeasingRate<fa3::SearchLeasingRate>)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);
BENCHMARK(LeasingRate<fa3::SearchLeasingRatePlainScan>)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
