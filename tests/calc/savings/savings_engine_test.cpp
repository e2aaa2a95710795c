/*
 * Checks a savings plan's final capital and interest against fixed two-decimal figures, one table
 * row per combination of capital, payment, rate, term and the three choices. Each row becomes a
 * test of its own. A second test feeds extreme inputs and asks for finite figures and a fitting
 * verdict instead of exact amounts.
 */
#include "calc/savings/savings_engine.h"

#include <gtest/gtest.h>

#include <cmath>

#include "common/number_text.h"

namespace fa3 {
namespace {

struct Case {
  const char* name;
  // At 12 percent the bank convention takes 1 percent a month, so 1000 grows to 1000 * 1.01^12 =
  // 1126.83, while the exact one takes the twelfth root of 1.12 and ends at 1120.00. With yearly
  // crediting, twelve payments of 100 all earn the full year: 1200 * 1.12 = 1344.00.
  SavingsInputs in;
  const char* finalCapital;
  // Interest that is paid out is still part of the final capital: two years of 1200 at 12 percent
  // give 144 + 288 = 432, and 2400 + 432 = 2832.
  const char* interest;
  SavingsVerdict verdict = SavingsVerdict::Ok;
};

// K, R, p, n, convention, crediting, use.
const Case kCases[] = {
    {"BankMonthlyReinvested", {1000, 0, 12, 12, 0, 1, 0}, "1126.83", "126.83"},
    {"ExactMonthlyReinvested", {1000, 0, 12, 12, 1, 1, 0}, "1120.00", "120.00"},
    {"YearlyReinvestedPaymentsEarnAFullYear", {0, 100, 12, 12, 0, 2, 0}, "1344.00", "144.00"},
    {"YearlyIgnoresTheConvention", {0, 100, 12, 12, 1, 2, 0}, "1344.00", "144.00"},
    {"BankMonthlyPaidOut", {1000, 0, 6, 2, 0, 1, 1}, "1010.00", "10.00"},
    {"YearlyPaidOut", {0, 100, 12, 24, 0, 2, 1}, "2832.00", "432.00"},
    // 360 days of the bank's day rate compound to more than the simple year.
    {"BankDailyReinvested", {1000, 0, 12, 12, 0, 0, 0}, "1127.47", "127.47"},
    {"ExactDailyIsTheYearRateToo", {1000, 0, 12, 12, 1, 0, 0}, "1120.00", "120.00"},
    {"ExactDailyPaidOut", {1000, 0, 12, 12, 1, 0, 1}, "1113.87", "113.87"},
    {"PaymentsAtTheBeginningOfTheMonth", {0, 100, 12, 1, 0, 1, 0}, "101.00", "1.00"},
    {"ZeroTermKeepsTheCapital", {1000, 200, 5, 0, 0, 0, 0}, "1000.00", "0.00"},
    {"ZeroTermYearly", {1000, 200, 5, 0, 0, 2, 0}, "1000.00", "0.00"},
    {"EighteenMonthsYearly", {1000, 100, 5, 18, 0, 2, 0}, "0.00", "0.00", SavingsVerdict::NotWholeYears},
    {"NoChoiceGivesZeros", {1000, 100, 5, 12, -1, 1, 0}, "0.00", "0.00", SavingsVerdict::NoChoice},
    {"NegativeTermIsComputedAsItIs", {1000, 0, 12, -12, 0, 1, 0}, "887.45", "-112.55"},
};

class SavingsCases : public ::testing::TestWithParam<Case> {};

TEST_P(SavingsCases, GivesTheFigures) {
  const Case& c = GetParam();
  const SavingsResult r = CalculateSavings(c.in);
  EXPECT_EQ(r.verdict, c.verdict);
  EXPECT_EQ(FormatResult("%.2f", r.finalCapital), c.finalCapital);
  EXPECT_EQ(FormatResult("%.2f", r.interest), c.interest);
}

// The row's name becomes part of the test name, so it must be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Savings, SavingsCases, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& c) { return std::string(c.param.name); });

TEST(Savings, OddInputsNeverGiveNonFiniteFiguresNorRunLong) {
  const SavingsInputs odd[] = {
      {1000, 100, -150, 12, 1, 1, 0},       // root of a negative base
      {1000, 100, -150, 12, 1, 0, 1},       //
      {1e300, 1e300, 1e6, 1200, 0, 1, 0},   // overflow
      {1000, 100, 1e300, 120, 0, 2, 0},     //
      {1000, 100, 5, 2147483647, 0, 0, 0},  // beyond the bounded term
      {1000, 100, 5, kMaxSavingsTermMonths, 1, 0, 0},
  };
  for (const auto& in : odd) {
    const SavingsResult r = CalculateSavings(in);
    EXPECT_TRUE(std::isfinite(r.finalCapital) && std::isfinite(r.interest));
  }
  // These checks address the inputs by position, so a new entry belongs at the end. At -150
  // percent the base is 1 - 1.5 = -0.5, which has no real root of the even order needed for
  // months.
  EXPECT_EQ(CalculateSavings(odd[0]).verdict, SavingsVerdict::NotComputable);
  EXPECT_EQ(CalculateSavings(odd[2]).verdict, SavingsVerdict::NotComputable);
  EXPECT_EQ(CalculateSavings(odd[4]).verdict, SavingsVerdict::TermTooLong);
}

}  // namespace
}  // namespace fa3
