// The comparison's "Effektivzins": the payout against the payments of the
// fixed period and the debt left at its end, discounted by (1 + r)^(-t/12).
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "calc/compare/compare_engine.h"
#include "common/price_indication_rate.h"
#include "tests/calc/compare/compare_reference.h"
#include "tests/calc/compare/offer_fixture.h"

namespace fa3 {
namespace {

// Checks the engine's effective rate directly, without a form, in three ways: against one worked
// offer, against the closed formula for full payout, and against a reference that discounts the
// payments one by one. The helper places an offer in the first slot and takes that slot's outcome.
// Values are compared both as numbers and as the two-decimal text, since a tiny difference near a
// half could change the rounding.
OfferOutcome OneOffer(double volume, const Offer& offer) {
  CompareInputs in;
  in.volume = volume;
  in.followUpRate = 6.0;
  in.offers[0] = offer;
  return CompareOffers(in).offers[0];
}

TEST(CompareQuotedRate, BankBOfTheFirstRunIsQuotedAsItsOfferSays) {
  const OfferOutcome b = OneOffer(250000, MakeOffer(98, 3.3, 2.0, 10));
  ASSERT_TRUE(b.effectiveRate);
  // The tolerance is half a unit of the fourth decimal given.
  EXPECT_NEAR(*b.effectiveRate, 3.6245, 5e-5);
  EXPECT_EQ(PercentHalfUp(*b.effectiveRate), "3.62");
}

// Paid out in full, every schedule costs the nominal rate compounded monthly:
// (1 + 0.08/12)^12 - 1 = 8.29995 %.
TEST(CompareQuotedRate, EightPercentNominalAtFullPayoutIsEightThirty) {
  // The repayment must not matter at full payout. The cases cover interest only (0 %), a debt left
  // at the end (1 % over 25 years) and a loan repaid early: 10 % over 25 years ends in month 89 of
  // 300.
  struct Case {
    double repayment;
    int years;
  } const cases[] = {{2.0, 10}, {0.0, 5}, {1.0, 25}, {10.0, 25}, {5.0, 1}};
  for (const Case& c : cases) {
    const OfferOutcome o = OneOffer(100000, MakeOffer(100, 8.0, c.repayment, c.years));
    ASSERT_TRUE(o.effectiveRate) << c.repayment << " " << c.years;
    EXPECT_NEAR(*o.effectiveRate, (std::pow(1 + 0.08 / 12, 12) - 1) * 100, 1e-8) << c.repayment << " " << c.years;
    EXPECT_EQ(PercentHalfUp(*o.effectiveRate), "8.30") << c.repayment << " " << c.years;
  }
}

TEST(CompareQuotedRate, GeneratedOffersAgreeWithThePaymentsDiscountedPlainly) {
  std::mt19937 rng(3624);
  auto uniform = [&rng](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng); };
  // Puts a random value on a grid such as cents or hundredths of a percent, as a user would enter
  // it.
  auto rounded = [](double v, double unit) { return std::round(v / unit) * unit; };
  int offers = 0, repaidWithin = 0, withDisagio = 0;
  for (int run = 0; run < 100; ++run) {
    CompareInputs in;
    in.volume = rounded(uniform(10000, 10000000), 0.01);
    in.followUpRate = rounded(uniform(0.5, 12), 0.01);
    // Fills every slot, which is why the loop below may dereference each offer unchecked.
    for (auto& slot : in.offers) {
      Offer o = MakeOffer(rounded(uniform(80, 100), 0.1), rounded(uniform(0.01, 24.99), 0.01),
                          rounded(uniform(0, 10), 0.01), std::uniform_int_distribution<int>(1, 25)(rng));
      // Neither is part of what the bank quotes.
      if (uniform(0, 1) < 0.3) o.specialRepayment = rounded(uniform(0, 0.05 * in.volume), 1);
      // The reference call below takes neither of the two, so an engine that let them into the
      // rate would disagree in these runs.
      if (uniform(0, 1) < 0.3) o.followUpRepayment = rounded(uniform(0, 8), 0.01);
      slot = o;
    }
    const CompareResults r = CompareOffers(in);
    for (int k = 0; k < kOfferCount; ++k) {
      const Offer& o = *in.offers[k];
      const OfferOutcome& got = r.offers[k];
      // The ranges drawn above stay within the limits, so an implausible offer here is a failure
      // and not a case to skip.
      ASSERT_TRUE(got.plausible) << run << " " << k;
      ASSERT_TRUE(got.effectiveRate) << run << " " << k;
      const double expected = reference::QuotedRate(in.volume, o.payoutRate, o.nominalRate,
                                                    in.volume * (o.nominalRate + o.repayment) / 1200, o.fixedYears);
      EXPECT_NEAR(*got.effectiveRate, expected, 1e-8) << run << " " << k;
      EXPECT_EQ(PercentHalfUp(*got.effectiveRate), reference::PercentHalfUp(expected)) << run << " " << k;
      ++offers;
      withDisagio += o.payoutRate < 100;
      // Repaid by the regular payments within the fixed period: the payments up to then.
      repaidWithin +=
          RunToDebtFree(in.volume, got.monthlyRate, o.nominalRate, 12 * o.fixedYears, std::nullopt).debtFree ==
          DebtFree::Repaid;
    }
  }
  // 100 runs of four offers each; the next two bounds make sure that discounted payouts and early
  // repayment both occur.
  EXPECT_EQ(offers, 400);
  EXPECT_GT(withDisagio, 300);
  EXPECT_GT(repaidWithin, 10);
}

}  // namespace
}  // namespace fa3
