// The financing plan's month loop on cases worked by hand.
#include <gtest/gtest.h>

#include <cmath>

#include "calc/plan/plan_engine.h"

namespace fa3 {
namespace {

// Builds a part that repays in full within its term, paid out at 100 %. Fields not set here keep
// PlanPart's defaults, and the tests change them afterwards where they need to.
PlanPart FullRepayment(double amount, double rate, int term, int free, int fixed) {
  PlanPart p;
  p.kind = PartKind::FullRepayment;
  p.amount = amount;
  p.payoutRate = 100;
  p.nominalRate = rate;
  p.termYears = term;
  p.freeYears = free;
  p.fixedYears = fixed;
  return p;
}

TEST(PlanEngine, AnInterestFreeFullRepaymentPaysEqualParts) {
  // At a rate of 0 the annuity formula would divide 0 by 0, so equal parts have to come out by
  // another way: 12000 / 12 = 1000.
  const PartOutcome r = RunPart(FullRepayment(12000, 0, 1, 0, 1), 5);
  EXPECT_EQ(r.end, PartEnd::Repaid);
  EXPECT_EQ(r.lastPlanMonth, 12);
  EXPECT_DOUBLE_EQ(r.monthlyRate, 1000);
  EXPECT_DOUBLE_EQ(r.totalInterest, 0);
  for (const PartMonth& m : r.months) EXPECT_NEAR(m.payment, 1000, 1e-9);
}

TEST(PlanEngine, AFullRepaymentEndsWithItsTermWhereTheFixedPeriodCoversIt) {
  // The follow-up rate of 9 must have no effect: the part is repaid after 300 months, before the
  // fixed 30 years are over. That is why no debt is left at their end and all interest falls
  // within them.
  const PartOutcome r = RunPart(FullRepayment(100000, 2.5, 25, 3, 30), 9);
  EXPECT_EQ(r.end, PartEnd::Repaid);
  EXPECT_EQ(r.lastPlanMonth, 300);
  EXPECT_DOUBLE_EQ(r.debtAfterFixed, 0);
  EXPECT_NEAR(r.months[0].payment, 100000 * 2.5 / 1200, 1e-9);  // interest only in the free years
  EXPECT_DOUBLE_EQ(r.fixedInterest, r.totalInterest);
}

TEST(PlanEngine, ANewRepaymentAfterTheFixedPeriodRunsPastTheTerm) {
  PlanPart p = FullRepayment(100000, 2.5, 25, 3, 10);
  // After 120 months the rate is set anew from the remaining debt, 5 % interest plus 1 %
  // repayment. That takes about 430 months more, far beyond the 300 of the term. With 0 the
  // payment covers only the interest and the debt stays.
  p.followUpRepayment = 1.0;
  const PartOutcome r = RunPart(p, 5);
  EXPECT_EQ(r.end, PartEnd::Repaid);
  EXPECT_GT(r.lastPlanMonth, 300);
  p.followUpRepayment = 0.0;
  EXPECT_EQ(RunPart(p, 5).end, PartEnd::Never);
}

TEST(PlanEngine, ASpecialRepaymentInTheFreeYearsEndsThePartWithoutARate) {
  PlanPart p = FullRepayment(10000, 3, 10, 3, 10);
  p.specialRepayment = 20000;
  const PartOutcome r = RunPart(p, 5);
  EXPECT_EQ(r.end, PartEnd::Repaid);
  // The special repayment falls in the twelfth month and is cut to the debt still open, 10000 of
  // the 20000. The part ends within its three free years, so no annuity is ever set and the
  // monthly rate stays 0.
  EXPECT_EQ(r.lastPlanMonth, 12);
  EXPECT_DOUBLE_EQ(r.monthlyRate, 0);
  EXPECT_DOUBLE_EQ(r.months[11].special, 10000);
}

TEST(PlanEngine, CommitmentInterestFallsDueBeforeThePayoutAfterTheFreeMonths) {
  PlanPart p = FullRepayment(100000, 2.5, 25, 3, 10);
  p.payoutMonth = 7;
  p.freeMonths = 3;
  p.commitmentRate = 0.25;
  const PartOutcome r = RunPart(p, 5);
  // 0.25 % of 100000 is 250 a month. Months 1 to 3 are free, 4 to 6 are charged, and the payout
  // follows in month 7, which moves the end to 6 + 300 = 306.
  for (int k = 1; k <= 6; ++k) EXPECT_DOUBLE_EQ(r.months[k - 1].commitment, k <= 3 ? 0.0 : 250.0) << k;
  EXPECT_DOUBLE_EQ(r.commitmentInterest, 750);
  EXPECT_EQ(r.lastPlanMonth, 306);
}

// No input of the form's range makes a figure that is not a number, or a loop without end.
TEST(PlanEngine, ExtremeInputsStayFinite) {
  PlanInputs in;
  in.price = 1e9;
  in.costsPercent = 100;
  in.followUpRate = 25;
  PlanPart a;
  a.amount = 100000000;
  // Tiny and huge values meet on purpose: a payout close to nothing, a special repayment far above
  // the debt and 1e300 free months. Converting that last one to an int would be undefined, so it
  // has to be handled as a double.
  a.payoutRate = 1e-300;
  a.nominalRate = 25;
  a.repayment = 0;
  a.fixedYears = 40;
  a.freeMonths = 1e300;
  a.payoutMonth = 120;
  a.commitmentRate = 2;
  a.specialRepayment = 1e299;
  in.parts[0] = a;
  PlanPart b = FullRepayment(1e-300, 25, 40, 39, 40);
  in.parts[1] = b;
  const PlanResults res = CalculatePlan(in);
  ASSERT_TRUE(res.payout);
  EXPECT_TRUE(std::isfinite(*res.payout));
  for (const PartOutcome& r : res.parts) {
    EXPECT_TRUE(std::isfinite(r.totalInterest));
    EXPECT_TRUE(std::isfinite(r.monthlyRate));
  }
  // The effective rate may be missing for such a plan, but if there is one it must be finite.
  if (res.effectiveRate) {
    EXPECT_TRUE(std::isfinite(*res.effectiveRate));
  }
}

TEST(PlanEngine, AnInterestFreePlanPaidOutInFullHasAnEffectiveRateOfNought) {
  PlanInputs in;
  in.followUpRate = 0;
  in.parts[0] = FullRepayment(12000, 0, 1, 0, 1);
  const PlanResults res = CalculatePlan(in);
  ASSERT_TRUE(res.effectiveRate);
  EXPECT_NEAR(*res.effectiveRate, 0.0, 1e-9);
  // Twelve equal payments make a single phase, since a new one starts only where the monthly
  // burden changes.
  ASSERT_EQ(res.phases.size(), 1u);
  EXPECT_EQ(res.phases[0].from, 1);
  EXPECT_EQ(res.phases[0].to, 12);
}

}  // namespace
}  // namespace fa3
