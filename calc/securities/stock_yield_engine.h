#pragma once

// Yield of a share holding: bought for a price, a dividend after each year,
// sold at the end for a repayment amount.

#include <array>
#include <cstdint>
#include <vector>

#include "calc/securities/yield_scan.h"

namespace fa3 {

inline constexpr int kMaxStockYears = 20;
inline constexpr double kStockRateStep = 0.005;  // percentage points
// The yearly search gives up here (percent per year).
inline constexpr double kStockRateLimit = 1e6;
// Amounts beyond this are refused: sums of them stay far from overflow.
inline constexpr double kLargestStockAmount = 1e12;

struct StockInputs {
  double price = 0.0;                              // P
  int term = 0;                                    // n, years
  double repayment = 0.0;                          // B
  std::array<double, kMaxStockYears> dividends{};  // after year 1 .. 20
};

// The plausibility tests in their order; each failing one substitutes.
enum class StockTest { PriceNotPositive, TermAbove20, RepaymentNotPositive };

struct StockCheck {
  std::vector<StockTest> failed;  // in test order
  bool termBelowOne = false;      // no year to compute
  bool amountTooLarge = false;    // an amount beyond kLargestStockAmount
  bool Computable() const { return !termBelowOne && !amountTooLarge; }
};

// Applies the substitutes (price 50, term 20, repayment 50) and the guards.
StockCheck CheckStockInputs(StockInputs& in);

struct StockYear {
  bool found = false;  // false: the search passed kStockRateLimit
  double yield = 0.0;  // percent per year
};

struct StockResults {
  bool profit = false;
  // Loss: the average yearly return in percent (zero or negative).
  double lossYield = 0.0;
  // Profit: the yield of selling after year k, k = 1 .. n.
  std::vector<StockYear> years;
};

// Needs inputs that passed CheckStockInputs.
StockResults CalculateStockYield(const StockInputs& in);

// The loss verdict's figure for a holding sold after `year` years (1 .. term):
// the simple average yearly return on the price, in percent.
double StockLossYield(const StockInputs& in, int year);

// Year k's search: the present value of selling after year k, with every
// power q^j taken as exp(j * ln q), against the price.
YieldScan StockYearScan(const StockInputs& in, int year);
double StockPresentValue(const StockInputs& in, int year, double rate);

}  // namespace fa3
