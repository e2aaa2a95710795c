/*
 * Pins the figures and verdicts of a life insurance calculation, then tests the search beneath it.
 * CalculateLife takes a monthly premium, its yearly rise in percent, a term in years and a payout.
 * SearchMonthlyFactor works on a table of premiums and looks for the growth factor at which their
 * value exceeds the payout. It has to match a plain scan exactly, while limits on its evaluation
 * count keep it quick.
 */
#include "calc/savings/life_engine.h"
#include "tests/reference/reference_scans.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "common/number_text.h"

namespace fa3 {
namespace {

// The premium rises once a year, so twelve years hold eleven raises: 100 * 1.05^11 = 171.03. Each
// year adds twelve premiums, which makes 1200 * (1.05^12 - 1) / 0.05 = 19100.55.
TEST(LifeEngine, DefaultsGiveTheKnownFigures) {
  const LifeResult r = CalculateLife({100, 5.0, 12, 35000});
  EXPECT_EQ(r.verdict, LifeVerdict::Ok);
  EXPECT_FALSE(r.taxWarning);
  EXPECT_EQ(FormatResult("%.2f", r.lastPremium), "171.03");
  EXPECT_EQ(FormatResult("%.2f", r.sumPremiums), "19100.55");
  EXPECT_EQ(FormatResult("%.2f", r.yield), "10.51");
}

TEST(LifeEngine, ConstantPremium) {
  const LifeResult r = CalculateLife({100, 0, 12, 20000});
  EXPECT_EQ(FormatResult("%.2f", r.sumPremiums), "14400.00");
  EXPECT_EQ(FormatResult("%.2f", r.lastPremium), "100.00");
  EXPECT_EQ(FormatResult("%.2f", r.yield), "5.31");
}

// The tax flag is separate from the verdict: 11 years is Ok but flagged, 1 year is too short and
// flagged, 12 years is not flagged. Dynamics of -100 make the second premium zero and -250
// multiply it by -1.5 each year; both end as PremiumsVanish.
TEST(LifeEngine, VerdictsInTheirOrder) {
  struct Case {
    LifeInputs in;
    LifeVerdict verdict;
    bool tax;
  };
  const Case cases[] = {
      {{100, 5, 11, 35000}, LifeVerdict::Ok, true},
      {{100, 5, 1, 35000}, LifeVerdict::TermTooShort, true},
      {{100, 5, -3, 35000}, LifeVerdict::TermTooShort, true},
      {{100, 5, 12, 1000}, LifeVerdict::Loss, false},
      {{100, 5, 10000, 35000}, LifeVerdict::TermTooLong, false},
      {{100, 1e6, 500, 35000}, LifeVerdict::PremiumsOverflow, false},
      {{0, 5, 12, 35000}, LifeVerdict::NoPremium, false},
      {{-100, 5, 12, 35000}, LifeVerdict::NoPremium, false},
      {{100, -100, 12, 35000}, LifeVerdict::PremiumsVanish, false},
      {{100, -250, 12, 1e6}, LifeVerdict::PremiumsVanish, false},
      {{100, 0, 12, 1e20}, LifeVerdict::NoYieldFound, false},
  };
  for (const auto& c : cases) {
    const LifeResult r = CalculateLife(c.in);
    EXPECT_EQ(r.verdict, c.verdict) << c.in.monthlyPremium << " " << c.in.dynamics << " " << c.in.termYears;
    EXPECT_EQ(r.taxWarning, c.tax);
    if (c.verdict != LifeVerdict::PremiumsOverflow) {
      EXPECT_TRUE(std::isfinite(r.yield) && std::isfinite(r.lastPremium) && std::isfinite(r.sumPremiums));
    }
  }
}

TEST(LifeEngine, SumEqualToThePayoutYieldsZero) {
  // 144 premiums of 100 make exactly the payout. Equality does not count as exceeding it, so the
  // search still takes a step, and the tiny yield rounds to 0.00.
  const LifeResult r = CalculateLife({100, 0, 12, 14400});
  EXPECT_EQ(r.verdict, LifeVerdict::Ok);
  EXPECT_EQ(FormatResult("%.2f", r.yield), "0.00");
  EXPECT_GE(r.passes, 1);
}

// Factors are compared without a tolerance: both searches must stop at the same grid point after
// the same number of passes.
void ExpectSameAsScan(const std::vector<double>& premiums, double payout, double limit = kLifeFactorLimit) {
  const FactorSearch fast = SearchMonthlyFactor(premiums, payout, limit);
  const FactorSearch plain = SearchMonthlyFactorPlainScan(premiums, payout, limit);
  EXPECT_EQ(fast.found, plain.found) << premiums.size() << " " << payout;
  EXPECT_EQ(fast.passes, plain.passes) << premiums.size() << " " << payout;
  EXPECT_EQ(fast.factor, plain.factor) << premiums.size() << " " << payout;
}

TEST(LifeSearch, FindsThePlainScansGridPointForGeneratedInputs) {
  std::mt19937_64 random(20261216);
  std::uniform_real_distribution<double> premium(1, 2000), dynamics(-20, 15), gain(1.0, 1.6);
  std::uniform_int_distribution<int> years(2, 15);
  for (int k = 0; k < 40; ++k) {
    const auto table = PremiumTable(premium(random), dynamics(random), years(random));
    double sum = 0;
    // The table holds one monthly premium per year, hence the 12. A gain of at least 1 keeps the
    // payout from falling below the sum.
    for (const double p : table) sum += 12 * p;
    ExpectSameAsScan(table, sum * gain(random));
  }
}

TEST(LifeSearch, AgreesWithTheScanAtTheEdges) {
  const auto table = PremiumTable(100, 0, 2);
  double sum = 0;
  for (const double p : table) sum += 12 * p;
  ExpectSameAsScan(table, sum);                              // crossing right after the first value
  ExpectSameAsScan(table, std::nextafter(sum, 0));           // already above at the start
  ExpectSameAsScan(table, -1);                               // the start value 0 exceeds it: no pass
  ExpectSameAsScan(table, 1e9, 1.01);                        // runs into the limit
  ExpectSameAsScan(PremiumTable(0, 0, 3), 10, 1.01);         // never reaches it
  ExpectSameAsScan(PremiumTable(-50, 3, 3), 10, 1.01);       // below zero throughout
  ExpectSameAsScan(PremiumTable(100, -250, 4), 5000, 1.02);  // premiums of changing sign
  ExpectSameAsScan(PremiumTable(100, -100, 3), 4000, 1.05);  // premiums that vanish
}

TEST(LifeSearch, ValuesBeyondTheNumbersEndTheSearchQuickly) {
  // The value overflows long before it could be compared honestly: inf exceeds any payout.
  const FactorSearch s = SearchMonthlyFactor(PremiumTable(1, 0, 9999), 1e308);
  // 9999 years are 119988 months, and a factor of about 1.006 to that power already leaves the
  // range of double. The factor itself must still be finite.
  EXPECT_TRUE(s.found);
  EXPECT_TRUE(std::isfinite(s.factor));
  EXPECT_LT(s.evaluations, 10);
}

TEST(LifeSearch, NoCrossingEndsAtTheLimitOrWhereTheValueIsNoNumber) {
  const FactorSearch limit = SearchMonthlyFactor(PremiumTable(100, 0, 12), 1e20);
  EXPECT_FALSE(limit.found);
  EXPECT_GE(limit.factor, kLifeFactorLimit);
  EXPECT_LT(limit.evaluations, 3);
  // Zero premiums times powers beyond the numbers: the scan stops there.
  const FactorSearch undefined = SearchMonthlyFactor(PremiumTable(0, 0, 9999), 35000);
  // Zero times infinity is NaN, which compares false with the payout, so it cannot pass for a
  // crossing.
  EXPECT_FALSE(undefined.found);
  EXPECT_LT(undefined.factor, kLifeFactorLimit);
  EXPECT_LT(undefined.evaluations, 10);
}

}  // namespace
}  // namespace fa3
