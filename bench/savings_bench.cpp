// The endowment yield search and the savings plan at their slowest inputs.
#include <benchmark/benchmark.h>

#include "calc/savings/life_engine.h"
#include "calc/savings/savings_engine.h"
#include "tests/reference/reference_scans.h"

namespace fa3 {
namespace {

// Premium 100 rising 5 % a year; the payout twice the premiums (a yield of a
// few percent), or 1e30 times them: beyond the search's limit for short terms,
// a yield of hundreds of percent (or a value beyond the numbers) for long ones.
void LifeYield(benchmark::State& state) {
  const auto years = static_cast<std::int32_t>(state.range(0));
  const bool far = state.range(1) != 0;
  double sum = 0;
  for (const double p : PremiumTable(100, 5, years)) sum += 12 * p;
  const LifeInputs in{100, 5, years, far ? sum * 1e30 : sum * 2};
  LifeResult r;
  for (auto _ : state) benchmark::DoNotOptimize(r = CalculateLife(in));
  state.counters["passes"] = static_cast<double>(r.passes);
}
BENCHMARK(LifeYield)
    ->ArgsProduct({{12, 40, 100, 9999}, {0, 1}})
    ->ArgNames({"years", "far"})
    ->Unit(benchmark::kMillisecond);

// The defaults (a yield of 10.51 %, about 8000 grid points).
void LifeYieldDefaults(benchmark::State& state) {
  const LifeInputs in{100, 5, 12, 35000};
  for (auto _ : state) benchmark::DoNotOptimize(CalculateLife(in));
}
BENCHMARK(LifeYieldDefaults)->Unit(benchmark::kMillisecond);

// The plain scan of the defaults, for comparison.
void LifeYieldPlainScan(benchmark::State& state) {
  const auto table = PremiumTable(100, 5, 12);
  for (auto _ : state) benchmark::DoNotOptimize(SearchMonthlyFactorPlainScan(table, 35000));
}
BENCHMARK(LifeYieldPlainScan)->Unit(benchmark::kMillisecond);

// The longest savings plan calculated: one power per month.
void SavingsLongestTerm(benchmark::State& state) {
  const SavingsInputs in{1000, 100, 5, kMaxSavingsTermMonths, 1, 0, 0};
  for (auto _ : state) benchmark::DoNotOptimize(CalculateSavings(in));
}
BENCHMARK(SavingsLongestTerm)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace fa3
