/*
 * Checks the currency conversion without a form: rates are looked up by code, amounts are read
 * from German text, converted through the euro and written back as German text. The first four
 * tests take these steps one at a time, and the last one chains them to see how an overflowing
 * amount ends. The conversion takes rates, not codes, so the tests fetch them through PerEuro
 * first.
 */
#include "calc/tools/converter_engine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace fa3 {
namespace {

// An unknown code fails the test without stopping it, because gtest's ASSERT macros cannot be used
// in a function that returns a value. The 1.0 gives the caller a usable rate to go on with.
double PerEuro(const std::string& code) {
  for (const FixedRate& r : FixedRates())
    if (code == r.code) return r.perEuro;
  ADD_FAILURE() << "no rate for " << code;
  return 1.0;
}

TEST(ConverterEngine, ConvertsThroughTheEuroWithItsRoundings) {
  const struct {
    double amount;
    const char* from;
    const char* to;
    // The euro figure is rounded to three places, the target to two: 100 DEM / 1.95583 = 51.1292,
    // which gives 51.129 and 51.13.
    double euro, target;
  } cases[] = {
      {100, "DEM", "EUR", 51.129, 51.13},
      {1, "EUR", "DEM", 1.0, 1.96},
      {1000, "FRF", "DEM", 152.449, 298.16},
      {1000, "ATS", "DEM", 72.673, 142.14},
      {1000000, "ITL", "EUR", 516.457, 516.46},
      {1, "EUR", "ITL", 1.0, 1936.27},
      {1250.5, "EUR", "BEF", 1250.5, 50445.04},
      {500, "IEP", "CYP", 634.869, 371.57},
      {0.125, "EUR", "EUR", 0.125, 0.13},  // a half rounds up
      {0.0005, "EUR", "EUR", 0.001, 0.0},
      {0, "HRK", "SKK", 0.0, 0.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.amount) + " " + c.from + " -> " + c.to);
    const Conversion got = ConvertCurrency(c.amount, PerEuro(c.from), PerEuro(c.to));
    EXPECT_DOUBLE_EQ(got.euro, c.euro);
    EXPECT_DOUBLE_EQ(got.target, c.target);
  }
}

TEST(ConverterEngine, KnowsTheEuroAndTwentyOldCurrenciesAtTheirFixedRates) {
  const auto rates = FixedRates();
  ASSERT_EQ(rates.size(), 21u);
  EXPECT_STREQ(rates[0].code, "EUR");
  EXPECT_EQ(rates[0].perEuro, 1.0);
  EXPECT_STREQ(rates[1].name, "Deutsche Mark");
  EXPECT_EQ(PerEuro("DEM"), 1.95583);
  EXPECT_EQ(PerEuro("LUF"), PerEuro("BEF"));
  EXPECT_EQ(PerEuro("HRK"), 7.5345);
}

// A comma is the decimal sign. A single point is one too, unless three digits follow it; "0.250"
// still means 0.25, as a lone zero heads no thousands group.
TEST(ConverterEngine, ReadsAmountsAsUsersTypeThem) {
  const struct {
    const char* text;
    double value;  // NaN: no amount
  } cases[] = {
      {"100", 100},        {"1250,50", 1250.5}, {"1.250,50", 1250.5},  {"1.234.567,8", 1234567.8},
      {"1250.50", 1250.5}, {"1.250", 1250},  // a point before three digits groups thousands
      {"1.25", 1.25},      {"0.250", 0.25},     {" 1 250,5 ", 1250.5}, {",5", 0.5},
      {"7,", 7},           {"", NAN},           {"   ", NAN},          {",", NAN},
      {".", NAN},          {"1,2,3", NAN},      {"1.2.3", NAN},        {"1,000.50", NAN},
      {"-5", NAN},         {"1e3", NAN},        {"12a", NAN},          {"0x10", NAN},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("\"") + c.text + "\"");
    const auto got = ReadAmount(c.text);
    // NaN compares unequal even to itself, so the marker has to be tested with isnan.
    if (std::isnan(c.value)) {
      EXPECT_FALSE(got.has_value());
    } else {
      ASSERT_TRUE(got.has_value());
      EXPECT_DOUBLE_EQ(*got, c.value);
    }
  }
}

TEST(ConverterEngine, ShowsFiguresWithDecimalCommaAndGroupedThousands) {
  const struct {
    double value;
    int places;
    const char* text;
  } cases[] = {
      {51.13, 2, "51,13"},
      {100, 2, "100,00"},
      {1234.5, 2, "1.234,50"},
      {152.449, 3, "152,449"},
      {1234567.891, 3, "1.234.567,891"},
      {0.0, 2, "0,00"},
      {std::numeric_limits<double>::infinity(), 2, "nicht berechenbar"},
  };
  for (const auto& c : cases) EXPECT_EQ(GermanAmount(c.value, c.places), c.text) << c.value;
}

// 400 nines lie far beyond the largest double, about 1.8e308, yet ReadAmount still reports a
// value. The overflow therefore has to survive the conversion and be caught when the figure is
// written.
TEST(ConverterEngine, AHugeAmountGivesNoFigureRatherThanInfinity) {
  const auto amount = ReadAmount(std::string(400, '9'));
  ASSERT_TRUE(amount.has_value());
  const Conversion c = ConvertCurrency(*amount, PerEuro("MTL"), PerEuro("EUR"));
  EXPECT_EQ(GermanAmount(c.target, 2), "nicht berechenbar");
}

}  // namespace
}  // namespace fa3
