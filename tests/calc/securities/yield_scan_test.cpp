// The exact search against the plain scan, over generated inputs.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "calc/securities/bond_yield_engine.h"
#include "calc/securities/par_yield.h"
#include "calc/securities/stock_yield_engine.h"
#include "calc/securities/yield_scan.h"
#include "tests/reference/reference_scans.h"

namespace fa3 {
namespace {

void ExpectSameGridPoint(const YieldScan& scan, const std::string& what) {
  const ScanOutcome plain = PlainScan(scan);
  const ScanOutcome fast = SearchYield(scan);
  ASSERT_EQ(fast.found, plain.found) << what;
  EXPECT_EQ(fast.index, plain.index) << what;
  EXPECT_EQ(fast.trial, plain.trial) << what;
  EXPECT_EQ(fast.nextTrial, plain.nextTrial) << what;
}

// Scans whose plain reference stays short enough to run many times.
YieldScan Shortened(YieldScan scan, double limit) {
  scan.limit = limit;
  return scan;
}

TEST(YieldScan, StockYearsMatchThePlainScan) {
  std::mt19937 gen(5);
  std::uniform_real_distribution<double> price(1.0, 2000.0);
  std::uniform_int_distribution<int> cents(-2000, 30000);
  std::uniform_int_distribution<int> term(1, 20);
  for (int round = 0; round < 150; ++round) {
    StockInputs in;
    in.price = std::round(price(gen) * 100) / 100;
    in.term = term(gen);
    in.repayment = std::round(price(gen) * 100) / 100;
    for (auto& d : in.dividends) d = cents(gen) / 100.0;
    const int year = std::uniform_int_distribution<int>(1, in.term)(gen);
    ExpectSameGridPoint(Shortened(StockYearScan(in, year), 200.0), "stock round " + std::to_string(round));
  }
}

TEST(YieldScan, StockKnifeEdgeNeedsTheAccumulatedRate) {
  StockInputs in;
  in.price = 500;
  in.term = 4;
  in.repayment = 650;
  in.dividends[0] = 60;
  const ScanOutcome out = SearchYield(StockYearScan(in, 1));
  ASSERT_TRUE(out.found);
  EXPECT_EQ(out.index, 8400);
  // 8400 additions of 0.005 land above 42, where 710 / q first drops below 500.
  EXPECT_GT(out.trial, 42.0);
  EXPECT_GE(StockPresentValue(in, 1, 42.0), 500.0);
  EXPECT_EQ(out.trial, PlainScan(StockYearScan(in, 1)).trial);
}

TEST(YieldScan, BondsMatchThePlainScan) {
  std::mt19937 gen(7);
  std::uniform_real_distribution<double> price(40.0, 130.0);
  std::uniform_real_distribution<double> coupon(-1.0, 12.0);
  std::uniform_int_distribution<int> term(1, 40);
  for (int round = 0; round < 60; ++round) {
    BondInputs in;
    in.issuePrice = std::round(price(gen) * 100) / 100;
    in.repaymentPrice = std::round(price(gen) * 100) / 100;
    in.term = term(gen);
    in.coupon = std::round(coupon(gen) * 100) / 100;
    ExpectSameGridPoint(Shortened(BondYieldScan(in), 1.2), "bond round " + std::to_string(round));
  }
}

TEST(YieldScan, ParYieldsMatchThePlainScan) {
  std::mt19937 gen(11);
  std::uniform_int_distribution<int> hundredths(-300, 1500);
  std::uniform_int_distribution<int> years(1, 20);
  for (int round = 0; round < 60; ++round) {
    double rates[20];
    for (double& r : rates) r = hundredths(gen) / 100.0;
    const int n = years(gen);
    ExpectSameGridPoint(Shortened(ParYieldScan(rates, n), 20.0), "par round " + std::to_string(round));
  }
}

// Mixed signs: the present value is not monotone in the rate.
TEST(YieldScan, PresentValuesThatRiseAgainStillGiveTheFirstCrossing) {
  YieldScan scan;
  scan.start = 0.0;
  scan.step = 0.001;
  scan.target = 10.0;
  scan.limit = 300.0;
  scan.terms = {{-200.0, 1}, {400.0, 2}, {-190.0, 3}};
  scan.base = [](double x) { return 1.0 + x / 100.0; };
  scan.presentValue = [](double x) {
    const double q = 1.0 + x / 100.0;
    return -200.0 / q + 400.0 / (q * q) - 190.0 / (q * q * q);
  };
  ExpectSameGridPoint(scan, "mixed");
  scan.target = -1e9;  // never crossed: both give up at the limit
  ExpectSameGridPoint(scan, "never");
  EXPECT_FALSE(SearchYield(scan).found);
}

// Large rates of both signs that nearly cancel keep the present value within
// rounding noise of the target over long stretches: no stretch can be proved
// clear there, and the search must test point by point, to the end if need be.
TEST(YieldScan, NearlyCancellingRatesMatchThePlainScan) {
  std::mt19937 gen(13);
  std::uniform_int_distribution<int> big(1000, 9000);
  std::uniform_int_distribution<int> small(-300, 300);
  std::uniform_int_distribution<int> years(2, 8);
  for (int round = 0; round < 12; ++round) {
    double rates[20] = {};
    const int n = years(gen);
    for (int i = 0; i + 1 < n; i += 2) {
      rates[i] = big(gen);
      rates[i + 1] = -rates[i] + small(gen);
    }
    if (n % 2 == 1) rates[n - 1] = small(gen);
    ExpectSameGridPoint(Shortened(ParYieldScan(rates, n), 150.0), "cancelling round " + std::to_string(round));
  }
  // The savings bond of the worked complaint, over the whole range.
  const double bond[] = {1000, -4000, 8000, -8000, 3200, -100};
  ExpectSameGridPoint(ParYieldScan(bond, 6), "savings bond");
  const ParYield found = FindParYield(bond, 6);
  ASSERT_TRUE(found.found);
  EXPECT_NEAR(found.yield, 99.78, 0.005);
}

TEST(YieldScan, FastSearchSkipsMostOfALongScan) {
  double rates[20];
  for (int i = 0; i < 20; ++i) rates[i] = i + 1;
  const ScanOutcome out = SearchYield(ParYieldScan(rates, 20));
  ASSERT_TRUE(out.found);
  EXPECT_GT(out.index, 80000);
  EXPECT_LT(out.evaluations + out.bounds, 2000);
}

}  // namespace
}  // namespace fa3
