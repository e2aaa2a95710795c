// What the comparison decides from the figures: that a payment covering only
// the interest never repays, and which offer is the cheapest.
#include <gtest/gtest.h>

#include <optional>

#include "calc/compare/compare_engine.h"
#include "common/annuity_formulas.h"
#include "common/number_text.h"
#include "tests/calc/compare/offer_fixture.h"

namespace fa3 {
namespace {

CompareInputs FirstRun(double followUpRate) {
  CompareInputs in;
  in.volume = 250000;
  in.followUpRate = followUpRate;
  in.offers[0] = MakeOffer(100, 3.5, 2.0, 10);
  in.offers[1] = MakeOffer(98, 3.3, 2.0, 10);
  in.offers[2] = MakeOffer(100, 3.9, 2.0, 15);
  return in;
}

// A new repayment of 0 % sets the payment to the interest of the debt left;
// the two products differ in the last bit either way, and either way the
// loan is never repaid.
TEST(CompareNever, ANewRepaymentOfZeroIsNeverRepaidAtAnyFollowUpRate) {
  for (const double followUp : {5.0, 6.0, 3.3, 7.77}) {
    CompareInputs in = FirstRun(followUp);
    for (auto& o : in.offers)
      if (o) o->followUpRepayment = 0.0;
    const CompareResults r = CompareOffers(in);
    for (int k = 0; k < 3; ++k) {
      const OfferOutcome& o = r.offers[k];
      EXPECT_EQ(o.run.debtFree, DebtFree::Never) << followUp << " " << k;
      // Followed to the end of the fixed period and not a month further.
      EXPECT_EQ(o.run.course.size(), static_cast<size_t>(12 * in.offers[k]->fixedYears + 1)) << followUp << " " << k;
      // Never repaid at any follow-up rate of the scan either.
      EXPECT_TRUE(o.cheapestAt.empty()) << followUp << " " << k;
      EXPECT_TRUE(o.costByFollowUp.empty()) << followUp << " " << k;
    }
    EXPECT_EQ(r.cheapest, -1) << followUp;
  }
  // Every rate the scan tries, one by one.
  const double volume = 250000;
  const LoanTerms terms{volume, ComputeMonthlyRate(volume, 3.3, 2.0), 3.3, 120, 0.0, 0.0};
  for (int step = 1; step <= kFollowUpSteps; ++step) {
    const MonthRun run = RunToDebtFree(terms, step / 100.0);
    EXPECT_EQ(run.debtFree, DebtFree::Never) << step;
    EXPECT_EQ(run.course.size(), 121u) << step;
  }
}

// The payment of the first month after the fixed period against that month's
// interest: short of it by less than half a cent is still no repayment.
TEST(CompareNever, APaymentLessThanHalfACentAboveTheInterestNeverRepays) {
  const double volume = 250000, followUp = 5.0;
  const double monthlyRate = ComputeMonthlyRate(volume, 3.5, 2.0);
  const double debt = RunToDebtFree(volume, monthlyRate, 3.5, 120, std::nullopt).debtAfterFixed;
  struct Case {
    double above;  // what the payment exceeds the interest by
    DebtFree expected;
  } const cases[] = {
      {0.0, DebtFree::Never},           {0.001, DebtFree::Never},
      {0.0049, DebtFree::Never},        {0.0051, DebtFree::NotWithinLimit},
      {0.01, DebtFree::NotWithinLimit}, {-0.01, DebtFree::Never},
  };
  for (const Case& c : cases) {
    // A new repayment t2 pays debt · t2 / 1200 on top of the interest.
    const LoanTerms terms{volume, monthlyRate, 3.5, 120, 0.0, c.above * 1200 / debt};
    const MonthRun run = RunToDebtFree(terms, followUp);
    ASSERT_TRUE(run.followUpPayment);
    EXPECT_NEAR(*run.followUpPayment - followUp / 1200 * debt, c.above, 1e-9) << c.above;
    EXPECT_EQ(run.debtFree, c.expected) << c.above;
  }
}

std::string Shown(double cost) { return FormatResult("%.2f", cost); }

// Two offers alike but for a payout that leaves the right one a fraction of
// a cent cheaper: their "Gesamtkosten" read the same, and the left one is
// the cheapest, at the entered follow-up rate and at every rate of the scan.
TEST(CompareCheapest, CostsThatShowTheSameCentsGoToTheLeftOffer) {
  CompareInputs in;
  in.volume = 250000;
  in.followUpRate = 6.0;
  in.offers[0] = MakeOffer(99.5, 3.5, 2.0, 10);
  in.offers[1] = MakeOffer(99.5 + 1e-12, 3.5, 2.0, 10);
  // Repaid at every follow-up rate of the scan.
  in.offers[0]->followUpRepayment = in.offers[1]->followUpRepayment = 2.0;
  const CompareResults r = CompareOffers(in);
  const OfferOutcome& left = r.offers[0];
  const OfferOutcome& right = r.offers[1];
  ASSERT_LT(right.totalCost, left.totalCost);
  ASSERT_EQ(Shown(right.totalCost), Shown(left.totalCost));
  EXPECT_EQ(r.cheapest, 0);

  EXPECT_EQ(left.cheapestAt, (std::vector<RateRun>{{1, kFollowUpSteps}}));
  EXPECT_TRUE(right.cheapestAt.empty());
  ASSERT_EQ(left.costByFollowUp.size(), right.costByFollowUp.size());
  for (size_t p = 0; p < left.costByFollowUp.size(); ++p)
    EXPECT_EQ(Shown(left.costByFollowUp[p].second), Shown(right.costByFollowUp[p].second)) << p;

  // A cent that shows is a difference: the right offer then wins.
  in.offers[1]->payoutRate = 99.5 + 1e-5;  // 2.5 cents less disagio
  const CompareResults cheaper = CompareOffers(in);
  EXPECT_EQ(cheaper.cheapest, 1);
  EXPECT_EQ(cheaper.offers[1].cheapestAt, (std::vector<RateRun>{{1, kFollowUpSteps}}));
  EXPECT_TRUE(cheaper.offers[0].cheapestAt.empty());
}

}  // namespace
}  // namespace fa3
