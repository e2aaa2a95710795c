#include "common/price_indication_rate.h"

#include <gtest/gtest.h>

#include <cmath>

#include "common/number_text.h"

namespace fa3 {
namespace {

// Streams whose rate is known in closed form.
TEST(PriceIndicationRate, FindsTheRateOfStreamsWithAKnownAnswer) {
  DatedFlows yearLater;  // 100 now, 110 a year later: 10 %
  yearLater.Receive(0, 100.0);
  yearLater.Pay(12, 110.0);
  EXPECT_NEAR(*PriceIndicationRate(yearLater), 0.10, 1e-11);

  // An annuity at the monthly rate q: the annual rate is (1 + q)^12 - 1.
  const double q = 0.003, volume = 250000.0;
  const int months = 360;
  const double payment = volume * q / (1.0 - std::pow(1.0 + q, -months));
  DatedFlows annuity;
  annuity.Receive(0, volume * 0.98);  // a disagio raises the rate above it
  annuity.Receive(0, volume * 0.02);
  for (int t = 1; t <= months; ++t) annuity.Pay(t, payment);
  EXPECT_NEAR(*PriceIndicationRate(annuity), std::pow(1.0 + q, 12) - 1.0, 1e-11);

  // A second payout later on, each repaid a year after it: 10 % still.
  DatedFlows staged;
  staged.Receive(0, 100.0);
  staged.Receive(6, 50.0);
  staged.Pay(12, 110.0);
  staged.Pay(18, 55.0);
  EXPECT_NEAR(*PriceIndicationRate(staged), 0.10, 1e-11);
}

TEST(PriceIndicationRate, ZeroWhereNothingIsChargedAndNoneWhereNoRateExplainsTheStream) {
  DatedFlows free;
  free.Receive(0, 1000.0);
  for (int t = 1; t <= 3; ++t) free.Pay(t, 1000.0 / 3);
  EXPECT_EQ(*PriceIndicationRate(free), 0.0);

  DatedFlows shortPaid;  // pays back less than it received
  shortPaid.Receive(0, 100.0);
  shortPaid.Pay(12, 90.0);
  EXPECT_FALSE(PriceIndicationRate(shortPaid));

  DatedFlows usurious;  // far above 1000 % a year
  usurious.Receive(0, 100.0);
  usurious.Pay(1, 1000.0);
  EXPECT_FALSE(PriceIndicationRate(usurious));

  EXPECT_FALSE(PriceIndicationRate(DatedFlows{}));
}

TEST(PercentHalfUp, RoundsTiesUpWherePrintfWouldGoToEven) {
  EXPECT_EQ(PercentHalfUp(3.6245), "3.62");
  EXPECT_EQ(PercentHalfUp(3.625), "3.63");
  EXPECT_EQ(PercentHalfUp(0.125), "0.13");  // an exact binary tie: printf writes 0.12
  EXPECT_EQ(PercentHalfUp(8.304), "8.30");
  EXPECT_EQ(PercentHalfUp(0.0), "0.00");
  EXPECT_EQ(PercentHalfUp(123.456), "123.46");
  // 1.005 lies below the tie in binary.
  EXPECT_EQ(PercentHalfUp(-1.005), "-1.00");
  EXPECT_EQ(PercentHalfUp(1e300), FormatResult("%.2f", 1e300));  // too large for whole cents
  EXPECT_EQ(PercentHalfUp(NAN), "?");
}

TEST(CoversOnlyInterest, HalfACentAboveTheInterestIsStillNoRepayment) {
  EXPECT_TRUE(CoversOnlyInterest(1250.0, 1250.0000000000002));
  EXPECT_TRUE(CoversOnlyInterest(1250.0000000000002, 1250.0));
  EXPECT_TRUE(CoversOnlyInterest(1250.004, 1250.0));
  EXPECT_FALSE(CoversOnlyInterest(1250.01, 1250.0));
}

}  // namespace
}  // namespace fa3
