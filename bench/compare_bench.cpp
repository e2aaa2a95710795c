// "Berechnung" of the offer comparison with four offers of forty-year runs,
// the follow-up scan included; the counter shows what it allocates, which
// must not grow with the 1500 follow-up rates it tries.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <utility>

#include "calc/compare/compare_form.h"
#include "tests/calc/headless_calculator.h"

namespace {
std::atomic<long> allocations{0};
}  // namespace

// Kept out of line: inlined, the compiler would see malloc's memory handed
// to operator delete and free's to operator new, and warn of a mismatch.
[[gnu::noinline]] void* operator new(std::size_t size) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

using namespace fa3;
using namespace fa3::compare_ids;

// Four offers repaid after 39 to 47 years at 6 %, with `special` paid each
// year of the fixed period and `after` as the repayment after it ("" keeps the rate).
void Calculate(benchmark::State& state, const char* special, const char* after) {
  HeadlessCalculator c("CFADoc17");
  MemoryForm& f = c.Open(MakeCompareForm);
  const char* const offers[4][5] = {{"Bank A", "100", "3.5", "2.0", "10"},
                                    {"Bank B", "98", "3.3", "2.0", "10"},
                                    {"Bank C", "100", "3.8", "1.6", "15"},
                                    {"Bank D", "99", "3.4", "1.9", "12"}};
  for (int k = 0; k < 4; ++k) {
    for (int field = kName; field <= kFixedYears; ++field) f.Type(OfferControl(k, field), offers[k][field]);
    f.Type(OfferControl(k, kSpecialRepayment), special);
    f.Type(OfferControl(k, kFollowUpRepayment), after);
  }
  long perCalculation = 0;
  for (auto _ : state) {
    const long before = allocations.load();
    f.Press(kCalculate);
    perCalculation = allocations.load() - before;
  }
  state.counters["allocations"] = static_cast<double>(perCalculation);
  state.SetLabel(f.Text(OfferControl(0, kDebtFree)) + "; " + f.Text(OfferControl(0, kCheapestAt)));
}

// The rate kept: above about 7 % the rate no longer covers the interest and those runs end at once.
void BM_CalculateFourFortyYearOffers(benchmark::State& state) { Calculate(state, "", ""); }
BENCHMARK(BM_CalculateFourFortyYearOffers)->Unit(benchmark::kMillisecond);

// A low repayment after the fixed period: every follow-up rate repays, the
// lowest only after a hundred years -- the longest loops the scan can meet.
void BM_CalculateWithALowRepaymentAfter(benchmark::State& state) { Calculate(state, "1000", "1"); }
BENCHMARK(BM_CalculateWithALowRepaymentAfter)->Unit(benchmark::kMillisecond);

}  // namespace
