// The securities yields at their slowest plausible inputs, fast search
// against the plain scan it must equal.
//
// Stock: twenty years, every year's search up to about 100 % (a share
// bought for 100 that pays 100 a year). Fixed interest: a hundred-year bond
// issued at 50 with a coupon of 10 %. Savings bonds type A with rates near
// 10 %. Variable rates 1 % .. 20 % paid out over twenty years (8.03 %).

#include <benchmark/benchmark.h>

#include "calc/securities/bond_yield_engine.h"
#include "calc/securities/par_yield.h"
#include "calc/securities/savings_bond_engine.h"
#include "calc/securities/stock_yield_engine.h"
#include "calc/securities/variable_rate_engine.h"
#include "calc/securities/yield_scan.h"
#include "tests/reference/reference_scans.h"

namespace {

using namespace fa3;

// Paying 100, receiving 100 a year and 100 back gives 100 % whatever the term, so each year's
// search has equally far to go.
StockInputs SlowStock() {
  StockInputs in;
  in.price = 100;
  in.term = 20;
  in.repayment = 100;
  in.dividends.fill(100);
  return in;
}

BondInputs SlowBond() { return {50, 100, 100, 10}; }

VariableRateInputs SlowVariable() {
  VariableRateInputs in;
  in.term = 20;
  // Rates climb from rates[0] = 1 to rates[19] = 20, matching term and the count of 20 in the
  // plain scan.
  for (int i = 0; i < 20; ++i) in.rates[i] = i + 1;
  return in;
}

// Seven rates are given, the last of them 0; the type A plain scan takes the first six, 9.5 to
// 9.99.
SavingsBondInputs SlowSavingsBond() { return {1000, {9.5, 9.75, 9.9, 9.95, 9.99, 9.99, 0}}; }

void StockYield(benchmark::State& state) {
  const StockInputs in = SlowStock();
  for (auto _ : state) benchmark::DoNotOptimize(CalculateStockYield(in).years.back().yield);
  // Calculated again after the timed loop, so that reading the yield for the counter costs no
  // measured time.
  state.counters["yield_pct"] = CalculateStockYield(in).years.back().yield;
}

void StockYieldPlainScan(benchmark::State& state) {
  const StockInputs in = SlowStock();
  // Twenty scans an iteration, one for each k from 1 to 20, to match the years CalculateStockYield
  // covers in one call. Building each scan is inside the measured time here.
  for (auto _ : state)
    for (int k = 1; k <= in.term; ++k) benchmark::DoNotOptimize(PlainScan(StockYearScan(in, k)).trial);
}

void BondYield(benchmark::State& state) {
  const BondInputs in = SlowBond();
  for (auto _ : state) benchmark::DoNotOptimize(CalculateBondYield(in).yield);
  // Reports the yield found, so a changed result is noticed beside a changed time.
  state.counters["yield_pct"] = CalculateBondYield(in).yield;
}

void BondYieldPlainScan(benchmark::State& state) {
  // Built once before the loop: the timing covers the scan itself, while BondYield also times
  // whatever CalculateBondYield does around its search.
  const YieldScan scan = BondYieldScan(SlowBond());
  for (auto _ : state) benchmark::DoNotOptimize(PlainScan(scan).trial);
}

void SavingsBondTypeAYield(benchmark::State& state) {
  const SavingsBondInputs in = SlowSavingsBond();
  for (auto _ : state) benchmark::DoNotOptimize(SavingsBondTypeA(in).yield);
  state.counters["yield_pct"] = SavingsBondTypeA(in).yield;
}

void SavingsBondTypeAPlainScan(benchmark::State& state) {
  const YieldScan scan = ParYieldScan(SlowSavingsBond().rates.data(), 6);
  for (auto _ : state) benchmark::DoNotOptimize(PlainScan(scan).trial);
}

void VariablePayoutYield(benchmark::State& state) {
  const VariableRateInputs in = SlowVariable();
  for (auto _ : state) benchmark::DoNotOptimize(PayoutYield(in).yield);
  state.counters["yield_pct"] = PayoutYield(in).yield;
}

void VariablePayoutPlainScan(benchmark::State& state) {
  const YieldScan scan = ParYieldScan(SlowVariable().rates.data(), 20);
  for (auto _ : state) benchmark::DoNotOptimize(PlainScan(scan).trial);
}

}  // namespace

// Each fast search is registered right before its plain scan and in the same unit, so neighbouring
// rows can be compared directly.
BENCHMARK(StockYield)->Unit(benchmark::kMillisecond);
BENCHMARK(StockYieldPlainScan)->Unit(benchmark::kMillisecond);
BENCHMARK(BondYield)->Unit(benchmark::kMillisecond);
BENCHMARK(BondYieldPlainScan)->Unit(benchmark::kMillisecond);
BENCHMARK(SavingsBondTypeAYield)->Unit(benchmark::kMillisecond);
BENCHMARK(SavingsBondTypeAPlainScan)->Unit(benchmark::kMillisecond);
BENCHMARK(VariablePayoutYield)->Unit(benchmark::kMillisecond);
BENCHMARK(VariablePayoutPlainScan)->Unit(benchmark::kMillisecond);
