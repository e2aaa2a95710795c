// "Berechnung" of the financing plan with four parts of forty years: each
// followed month by month, the phases, the charts and the plan's effective
// rate over every month of every part. It stays within 20 ms.
#include <benchmark/benchmark.h>

#include "calc/plan/plan_form.h"
#include "tests/calc/headless_calculator.h"

namespace {

using namespace fa3;
using namespace fa3::plan_ids;

// Two annuity loans and two full-repayment loans, each of forty years, paid
// out in stages with commitment interest, special repayments and a new
// repayment after the fixed period.
void BM_CalculateFourFortyYearParts(benchmark::State& state) {
  HeadlessCalculator c("CFADoc18");
  MemoryForm& f = c.Open(MakePlanForm);
  struct Part {
    int kind;
    const char *amount, *rate, *repayment, *term, *free, *fixed, *month, *special, *after;
  };
  const Part parts[4] = {{0, "200000", "3.6", "1.5", "", "", "20", "1", "2000", ""},
                         {1, "100000", "2.5", "", "40", "5", "10", "7", "", ""},
                         {0, "80000", "4.1", "1.2", "", "", "15", "13", "", "1.5"},
                         {1, "60000", "1.9", "", "40", "3", "40", "24", "1000", ""}};
  for (int k = 0; k < 4; ++k) {
    const Part& p = parts[k];
    f.Type(PartControl(k, kName), "Teil " + std::to_string(k + 1));
    f.Choose(PartControl(k, kKind), p.kind);
    f.Type(PartControl(k, kAmount), p.amount);
    f.Type(PartControl(k, kPayoutRate), "100");
    f.Type(PartControl(k, kNominalRate), p.rate);
    f.Type(PartControl(k, kRepayment), p.repayment);
    f.Type(PartControl(k, kTermYears), p.term);
    f.Type(PartControl(k, kFreeYears), p.free);
    f.Type(PartControl(k, kFixedYears), p.fixed);
    f.Type(PartControl(k, kPayoutMonth), p.month);
    f.Type(PartControl(k, kFreeMonths), "2");
    f.Type(PartControl(k, kCommitmentRate), "0.25");
    f.Type(PartControl(k, kSpecialRepayment), p.special);
    f.Type(PartControl(k, kFollowUpRepayment), p.after);
  }
  for (auto _ : state) f.Press(kCalculate);
  state.SetLabel("schuldenfrei nach " + f.Text(kDebtFree) + ", Effektivzins " + f.Text(kEffectiveRate) + ", " +
                 f.Text(kPlausibility));
}
BENCHMARK(BM_CalculateFourFortyYearParts)->Unit(benchmark::kMillisecond);

}  // namespace
