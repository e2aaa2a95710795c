// The effective-rate search at its slowest checked input and at the first-run example.
#include <benchmark/benchmark.h>

#include "calc/annuity/annuity_engine.h"

namespace {

void BM_EffectiveRateSlowestChecked(benchmark::State& state) {
  // Payout 80 %, nominal rate just below 25 %, one year, repayment 10 %: about 68.4 %.
  for (auto _ : state) benchmark::DoNotOptimize(fa3::ComputeEffectiveRate(80.0, 24.99, 10.0, 1));
}
BENCHMARK(BM_EffectiveRateSlowestChecked)->Unit(benchmark::kMillisecond);

void BM_CalculateFirstRunExample(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(fa3::CalculateAnnuity({250000, 90.0, 5.25, 10, 2.0}));
}
BENCHMARK(BM_CalculateFirstRunExample)->Unit(benchmark::kMicrosecond);

void BM_EffectiveRateEscapedTermZero(benchmark::State& state) {
  // Never crosses: ends at the search limit.
  for (auto _ : state) benchmark::DoNotOptimize(fa3::ComputeEffectiveRate(90.0, 5.25, 2.0, 0));
}
BENCHMARK(BM_EffectiveRateEscapedTermZero)->Unit(benchmark::kMillisecond);

}  // namespace
