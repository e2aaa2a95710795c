/*
 * Checks the comparison's arithmetic directly, without the program around it. Most tests build a
 * CompareInputs, often by changing a copy from FirstRun, pass it to CompareOffers and read the
 * outcome per offer, the findings and the index of the cheapest. Boundary cases of the
 * month-by-month run call RunToDebtFree themselves, with plain numbers or with LoanTerms. A course
 * holds the debt at the start plus one value per month, so its size is the number of months plus
 * one. An index of -1 stands for no cheapest offer, or for a finding that concerns no single
 * offer.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "calc/compare/compare_engine.h"
#include "common/duration_text.h"
#include "common/annuity_formulas.h"
#include "common/number_text.h"
#include "common/price_indication_rate.h"

namespace fa3 {
namespace {

// The values of an Offer are payout, nominal rate, repayment, fixed years, special repayment per
// year and the new repayment after the fixed period. The empty last value means that the payment
// stays as it was, which differs from a new repayment of 0. The fourth slot stays empty.
CompareInputs FirstRun() {
  CompareInputs in;
  in.volume = 250000;
  in.followUpRate = 6.0;
  in.offers[0] = Offer{100, 3.5, 2.0, 10, 0, {}};
  in.offers[1] = Offer{98, 3.3, 2.0, 10, 0, {}};
  in.offers[2] = Offer{100, 3.9, 2.0, 15, 0, {}};
  return in;
}

// Amounts are compared as the text a user would see, so differences in the last bits of a double
// do not matter.
std::string Cents(double v) { return FormatResult("%.2f", v); }

TEST(CompareEngine, FirstRunOffersRankAgainstTheirEffectiveRates) {
  const CompareResults r = CompareOffers(FirstRun());
  struct Expected {
    const char *rate, *residual, *effective, *fixedInterest;
    int months;
    const char *totalInterest, *totalCost;
  };
  // The first payment is 250000 · (3.5 + 2.0) / 1200 = 1145.83. Over 120 months that is 137500, of
  // which 59763.55 reduces the debt to 190236.45 and the remaining 77736.45 is interest. In the
  // second row the total cost is the interest plus the 5000 not paid out.
  const Expected expected[] = {
      {"1145.83", "190236.45", "3.56", "77736.45", 476, "294754.37", "294754.37"},
      {"1104.17", "190857.84", "3.62", "73357.84", 521, "324612.63", "329612.63"},
      {"1229.17", "148296.27", "3.97", "119546.27", 366, "199071.93", "199071.93"},
  };
  for (int k = 0; k < 3; ++k) {
    const OfferOutcome& o = r.offers[k];
    const Expected& e = expected[k];
    ASSERT_TRUE(o.used && o.plausible) << k;
    EXPECT_EQ(Cents(o.monthlyRate), e.rate) << k;
    EXPECT_EQ(Cents(o.residualDebt), e.residual) << k;
    ASSERT_TRUE(o.effectiveRate) << k;
    EXPECT_EQ(PercentHalfUp(*o.effectiveRate), e.effective) << k;
    EXPECT_EQ(Cents(o.run.fixedInterest), e.fixedInterest) << k;
    EXPECT_EQ(o.run.debtFree, DebtFree::Repaid) << k;
    EXPECT_EQ(o.run.months, e.months) << k;
    EXPECT_EQ(Cents(o.run.totalInterest), e.totalInterest) << k;
    EXPECT_EQ(Cents(o.totalCost), e.totalCost) << k;
  }
  EXPECT_FALSE(r.offers[3].used);
  // The third offer wins on total cost although its effective rate of 3.97 is the highest of the
  // three.
  EXPECT_EQ(r.cheapest, 2);
  // The empty fourth slot must not be reported as a problem.
  EXPECT_TRUE(r.findings.empty());
  // 476 is 39 · 12 + 8. The further calls cover the singular forms for one year and one month, and
  // a zero part, which is still written out.
  EXPECT_EQ(YearsAndMonthsText(476), "39 Jahre 8 Monate");
  EXPECT_EQ(YearsAndMonthsText(521), "43 Jahre 5 Monate");
  EXPECT_EQ(YearsAndMonthsText(366), "30 Jahre 6 Monate");
  EXPECT_EQ(YearsAndMonthsText(12), "1 Jahr 0 Monate");
  EXPECT_EQ(YearsAndMonthsText(61), "5 Jahre 1 Monat");
  EXPECT_EQ(YearsAndMonthsText(13), "1 Jahr 1 Monat");
  EXPECT_EQ(YearsAndMonthsText(7), "0 Jahre 7 Monate");
}

TEST(CompareEngine, TheCourseRunsFromTheVolumeToZeroThroughTheResidual) {
  const CompareResults r = CompareOffers(FirstRun());
  const MonthRun& c = r.offers[2].run;
  ASSERT_EQ(c.course.size(), 367u);
  EXPECT_EQ(c.course.front(), 250000.0);
  // Compared exactly: the run and the residual debt must agree to the last bit at month 180, the
  // end of the 15 fixed years.
  EXPECT_EQ(c.course[180], r.offers[2].residualDebt);
  EXPECT_EQ(c.course.back(), 0.0);
  // Starting at 1 gives every month a predecessor. The debt must fall in each month, also across
  // the change of rate after month 180.
  for (size_t m = 1; m < c.course.size(); ++m) EXPECT_LT(c.course[m], c.course[m - 1]) << m;
}

TEST(CompareEngine, TheRateThatNoLongerCoversTheInterestNeverRepays) {
  // 2 % interest and 0.5 % repayment: at 6 % the rate falls short of the interest.
  const MonthRun run = RunToDebtFree(100000, ComputeMonthlyRate(100000, 2.0, 0.5), 2.0, 120, 6.0);
  // The payment is 100000 · 2.5 / 1200 = 208.33, while 6 % on the roughly 94470 left after ten
  // years is about 472 a month. The run stops at the end of the fixed period, hence 121 values.
  EXPECT_EQ(run.debtFree, DebtFree::Never);
  EXPECT_EQ(run.course.size(), 121u);
  EXPECT_GT(run.fixedInterest, 0.0);
}

TEST(CompareEngine, ALoanLongerThanAHundredYearsIsFollowedNoFurther) {
  // The payment of 91.67 exceeds the interest at 1.05 % by about 4.25 a month. The debt does fall,
  // so this is not the case of a loan that never repays, but clearing it would take about 290
  // years.
  const MonthRun run = RunToDebtFree(100000, 100000 * 0.011 / 12, 1.0, 12, 1.05);
  EXPECT_EQ(run.debtFree, DebtFree::NotWithinLimit);
  EXPECT_EQ(run.course.size(), static_cast<size_t>(kLongestFollowedMonths) + 1);
}

TEST(CompareEngine, ALoanRepaidInsideTheFixedPeriodStopsThere) {
  CompareInputs in;
  in.volume = 100000;
  in.followUpRate = 6.0;
  in.offers[0] = Offer{100, 10, 10, 25, 0, {}};
  const CompareResults r = CompareOffers(in);
  const OfferOutcome& o = r.offers[0];
  // The residual debt is calculated over all 300 months and goes below zero once the loan is
  // overpaid. The run stops when the debt is gone, here after about 84 months, so both interest
  // sums cover the same months.
  EXPECT_LT(o.residualDebt, 0.0);
  EXPECT_EQ(o.run.debtFree, DebtFree::Repaid);
  EXPECT_LT(o.run.months, 12 * 25);
  EXPECT_EQ(o.run.fixedInterest, o.run.totalInterest);
  EXPECT_EQ(r.cheapest, 0);
}

TEST(CompareEngine, ImplausibleInputsAreNamedAndNotReplaced) {
  struct Case {
    const char* name;
    double volume, followUp;
    Offer offer;
    std::vector<Problem> problems;
  };
  // Limits are tested on both sides where they are inclusive: 80 passes and 79.99 does not. The
  // case with repayment 0 uses a follow-up rate of 3, below the nominal 3.5, because at 6 the
  // payment would not cover the interest and there would be no cheapest offer. NAN fails every
  // ordered comparison, so a range check has to reject what is not inside instead of what is
  // outside.
  const Case cases[] = {
      {"volume 0", 0, 6, {100, 3.5, 2, 10, 0, {}}, {Problem::VolumeOutOfRange}},
      {"volume above ten million", 10000000.01, 6, {100, 3.5, 2, 10, 0, {}}, {Problem::VolumeOutOfRange}},
      {"ten million passes", 10000000, 6, {100, 3.5, 2, 10, 0, {}}, {}},
      {"follow-up 0", 250000, 0, {100, 3.5, 2, 10, 0, {}}, {Problem::FollowUpOutOfRange}},
      {"follow-up 25", 250000, 25, {100, 3.5, 2, 10, 0, {}}, {Problem::FollowUpOutOfRange}},
      {"payout 79.99", 250000, 6, {79.99, 3.5, 2, 10, 0, {}}, {Problem::PayoutOutOfRange}},
      {"payout 80 passes", 250000, 6, {80, 3.5, 2, 10, 0, {}}, {}},
      {"payout 100.01", 250000, 6, {100.01, 3.5, 2, 10, 0, {}}, {Problem::PayoutOutOfRange}},
      {"nominal 0", 250000, 6, {100, 0, 2, 10, 0, {}}, {Problem::NominalOutOfRange}},
      {"nominal 25", 250000, 6, {100, 25, 2, 10, 0, {}}, {Problem::NominalOutOfRange}},
      {"repayment -0.1", 250000, 6, {100, 3.5, -0.1, 10, 0, {}}, {Problem::RepaymentOutOfRange}},
      {"repayment 0 passes", 250000, 3, {100, 3.5, 0, 10, 0, {}}, {}},
      {"repayment 10.01", 250000, 6, {100, 3.5, 10.01, 10, 0, {}}, {Problem::RepaymentOutOfRange}},
      {"fixed 0", 250000, 6, {100, 3.5, 2, 0, 0, {}}, {Problem::FixedYearsOutOfRange}},
      {"fixed 26", 250000, 6, {100, 3.5, 2, 26, 0, {}}, {Problem::FixedYearsOutOfRange}},
      {"two at once", 250000, 6, {70, 3.5, 2, 30, 0, {}}, {Problem::PayoutOutOfRange, Problem::FixedYearsOutOfRange}},
      {"not a number", 250000, 6, {NAN, 3.5, 2, 10, 0, {}}, {Problem::PayoutOutOfRange}},
  };
  for (const Case& c : cases) {
    CompareInputs in;
    in.volume = c.volume;
    in.followUpRate = c.followUp;
    // The offer sits in slot 1 so that its index differs both from the first slot and from the -1
    // of findings on volume or follow-up rate.
    in.offers[1] = c.offer;
    const CompareResults r = CompareOffers(in);
    std::vector<Problem> found;
    for (const Finding& f : r.findings) {
      EXPECT_EQ(f.offer, f.problem == Problem::VolumeOutOfRange || f.problem == Problem::FollowUpOutOfRange ? -1 : 1)
          << c.name;
      found.push_back(f.problem);
    }
    EXPECT_EQ(found, c.problems) << c.name;
    // A bad follow-up rate leaves the offer itself plausible, since its fixed period can still be
    // calculated. A bad volume does not. Either way no offer is named the cheapest.
    const bool offerFine = c.problems.empty() || c.problems == std::vector<Problem>{Problem::FollowUpOutOfRange};
    EXPECT_EQ(r.offers[1].plausible, offerFine) << c.name;
    EXPECT_EQ(r.cheapest, c.problems.empty() ? 1 : -1) << c.name;
  }
}

TEST(CompareEngine, WithoutAFollowUpRateOnlyTheFixedPeriodIsKnown) {
  CompareInputs in = FirstRun();
  // 30 lies outside the range below 25 and is treated as no rate at all. The 120 fixed months are
  // still calculated, but whether the debt is ever repaid stays open.
  in.followUpRate = 30;
  const CompareResults r = CompareOffers(in);
  EXPECT_EQ(r.offers[0].run.debtFree, DebtFree::Unknown);
  EXPECT_EQ(Cents(r.offers[0].run.fixedInterest), "77736.45");
  EXPECT_EQ(r.offers[0].run.course.size(), 121u);
  EXPECT_EQ(r.cheapest, -1);
}

TEST(CompareEngine, PlausibilityLinesNameTheOffers) {
  const std::array<std::string, kOfferCount> names = {"Angebot 1 (Bank A)", "Angebot 2", "Angebot 3", "Angebot 4"};
  // No findings give "OK". Otherwise there is one line per finding in the given order, separated
  // by \r\n with none after the last; a finding with offer -1 has no name in front.
  EXPECT_EQ(PlausibilityText({}, names), "OK");
  EXPECT_EQ(PlausibilityText({{-1, Problem::FollowUpOutOfRange}, {0, Problem::PayoutOutOfRange},
                              {1, Problem::FixedYearsOutOfRange}},
                             names),
            "Anschlusszins außerhalb der Grenzen (über 0 bis unter 25 %)\r\n"
            "Angebot 1 (Bank A): Auszahlungskurs außerhalb der Grenzen (80 bis 100 %)\r\n"
            "Angebot 2: Zinsbindung außerhalb der Grenzen (1 bis 25 Jahre)");
  CompareInputs none;
  // Volume and rate are valid here, so the missing offers are the only thing left to report.
  none.volume = 250000;
  none.followUpRate = 6;
  const CompareResults r = CompareOffers(none);
  ASSERT_EQ(r.findings.size(), 1u);
  EXPECT_EQ(r.findings[0].problem, Problem::NoOffer);
}

TEST(CompareEngine, TheFirstOfEqualCostsIsTheCheapest) {
  CompareInputs in;
  in.volume = 250000;
  in.followUpRate = 6;
  // The equal offers stand in slots 1 and 3 with empty slots between and before them. The lower
  // index must win, and it must be the index of the slot, not a count of the filled ones.
  in.offers[1] = Offer{100, 3.9, 2.0, 15, 0, {}};
  in.offers[3] = Offer{100, 3.9, 2.0, 15, 0, {}};
  EXPECT_EQ(CompareOffers(in).cheapest, 1);
}

}  // namespace
}  // namespace fa3

namespace fa3 {
namespace {

// An offer whose regular payments repay it within the fixed period: its
// effective rate is the rate of those payments, not the bound of a debt left.
TEST(CompareEngine, AnOfferRepaidWithinItsFixedPeriodShowsTheRateOfItsPayments) {
  // In the first case 5 % compounded monthly is (1 + 0.05 / 12)^12 - 1 = 5.12 %. In the second the
  // payout of 98 lifts the rate above the 3.04 % that compounding alone would give.
  struct Case {
    double volume, payout, nominal, repayment;
    int years;
    const char* effective;
  } const cases[] = {
      {200000, 100, 5, 10, 20, "5.12"},  // at full payout the nominal rate, compounded monthly
      {300000, 98, 3, 10, 25, "3.54"},
      {100000, 100, 12, 10, 25, "12.68"},
  };
  for (const Case& c : cases) {
    CompareInputs in;
    in.volume = c.volume;
    in.followUpRate = 6;
    in.offers[0] = Offer{c.payout, c.nominal, c.repayment, c.years, 0, {}};
    const CompareResults r = CompareOffers(in);
    ASSERT_TRUE(r.offers[0].effectiveRate);
    EXPECT_EQ(PercentHalfUp(*r.offers[0].effectiveRate), c.effective) << c.volume << " " << c.repayment;
    EXPECT_EQ(r.offers[0].run.debtFree, DebtFree::Repaid);
    EXPECT_LE(r.offers[0].run.months, 12 * c.years);
  }
  // Special repayments and a new repayment do not change what the bank quotes.
  CompareInputs in = FirstRun();
  in.offers[0]->specialRepayment = 10000;
  in.offers[1]->followUpRepayment = 4;
  const CompareResults r = CompareOffers(in);
  // The same figures as in the first-run table, although both offers now run differently.
  EXPECT_EQ(PercentHalfUp(*r.offers[0].effectiveRate), "3.56");
  EXPECT_EQ(PercentHalfUp(*r.offers[1].effectiveRate), "3.62");
}

TEST(CompareEngine, ASpecialRepaymentThatClearsTheDebtEndsTheLoanInThatMonth) {
  // 100000 at 4 % with 2 % repayment: after the first year about 97960 are left.
  const LoanTerms terms{100000, ComputeMonthlyRate(100000, 4, 2), 4, 120, 200000, std::nullopt};
  const MonthRun run = RunToDebtFree(terms, 6.0);
  EXPECT_EQ(run.debtFree, DebtFree::Repaid);
  // The special repayment falls in month 12 together with the regular payment. The 200000 offered
  // is cut to the debt that is left, so the course ends at exactly 0 and not below. With no debt
  // after the fixed period there is no later payment either.
  EXPECT_EQ(run.months, 12);
  EXPECT_EQ(run.debtAfterFixed, 0.0);
  EXPECT_FALSE(run.followUpPayment);
  EXPECT_EQ(run.course.size(), 13u);
  EXPECT_EQ(run.course.back(), 0.0);
}

TEST(CompareEngine, TheNewRepaymentSetsTheRateFromTheDebtLeft) {
  CompareInputs in = FirstRun();
  in.offers[0]->followUpRepayment = 3;
  in.offers[1]->followUpRepayment = 0;  // only the interest: never repaid
  const CompareResults r = CompareOffers(in);
  const OfferOutcome& a = r.offers[0];
  ASSERT_TRUE(a.run.followUpPayment);
  // The new payment is the debt left times follow-up rate plus new repayment: 190236.45 · 9 /
  // 1200, about 1426.77. The residual debt itself must not change, because the new repayment
  // starts only after the fixed period.
  EXPECT_EQ(Cents(*a.run.followUpPayment), Cents(a.run.debtAfterFixed * (6.0 + 3) / 1200));
  EXPECT_EQ(Cents(a.residualDebt), "190236.45");
  EXPECT_EQ(r.offers[1].run.debtFree, DebtFree::Never);
  // Without a new repayment the rate stays.
  EXPECT_EQ(*r.offers[2].run.followUpPayment, r.offers[2].monthlyRate);
}

TEST(CompareEngine, NewInputsOutOfRangeAreNamed) {
  const std::array<std::string, kOfferCount> names = {"Angebot 1", "Angebot 2", "Angebot 3", "Angebot 4"};
  CompareInputs in = FirstRun();
  in.offers[0]->specialRepayment = -1;
  in.offers[1]->followUpRepayment = 10.01;
  in.offers[2]->followUpRepayment = -0.5;
  const CompareResults r = CompareOffers(in);
  EXPECT_EQ(PlausibilityText(r.findings, names),
            "Angebot 1: Sondertilgung pro Jahr außerhalb der Grenzen (nicht unter 0)\r\n"
            "Angebot 2: Tilgung nach Zinsbindung außerhalb der Grenzen (0 bis 10 %)\r\n"
            "Angebot 3: Tilgung nach Zinsbindung außerhalb der Grenzen (0 bis 10 %)");
  // An offer with a bad new input is left out of the scan over the follow-up rates too, not just
  // out of the ranking at the entered rate.
  for (int k = 0; k < 3; ++k) {
    EXPECT_FALSE(r.offers[k].plausible);
    EXPECT_TRUE(r.offers[k].cheapestAt.empty());
    EXPECT_TRUE(r.offers[k].costByFollowUp.empty());
  }
  // 10 is still allowed. The other two offers keep their bad inputs, which shows that each offer
  // is judged by itself.
  in.offers[1]->followUpRepayment = 10;
  EXPECT_TRUE(CompareOffers(in).offers[1].plausible);
}

TEST(CompareEngine, TheFollowUpScanCoversEveryRateOnceAndMarksTheEnteredRatesWinner) {
  const CompareResults r = CompareOffers(FirstRun());
  // At 6 % Bank C is the cheapest, and its run holds 6 %.
  bool found = false;
  // A RateRun counts in hundredths of a percent with both ends included, so 6 % is 600.
  for (const RateRun& run : r.offers[2].cheapestAt) found = found || (run.from <= 600 && 600 <= run.to);
  EXPECT_TRUE(found);
  // The first offer wins from 0.01 to 3.82 % and the third takes over at 383 without a gap. It
  // ends at 994 because 1229.17 · 1200 / 148296.27 is about 9.946: from 9.95 % the payment no
  // longer covers the interest. The first offer reaches that point near 7.23 %, so nothing repays
  // beyond.
  EXPECT_EQ(r.offers[0].cheapestAt, (std::vector<RateRun>{{1, 382}}));
  EXPECT_TRUE(r.offers[1].cheapestAt.empty());
  EXPECT_EQ(r.offers[2].cheapestAt, (std::vector<RateRun>{{383, 994}}));
  // The chart every quarter percent up to where the rate no longer repays.
  ASSERT_FALSE(r.offers[2].costByFollowUp.empty());
  // Index 23 is the 24th quarter, 6.0 %, and must give the same total cost as the comparison at
  // the entered rate.
  EXPECT_EQ(r.offers[2].costByFollowUp.front().first, 0.25);
  EXPECT_EQ(r.offers[2].costByFollowUp[23].first, 6.0);
  EXPECT_EQ(Cents(r.offers[2].costByFollowUp[23].second), "199071.93");
}

}  // namespace
}  // namespace fa3
