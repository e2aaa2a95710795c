/*
 * Computes what a share holding yields for each possible year of sale, or its average loss.
 * CheckStockInputs comes first: it replaces unusable inputs in place and reports what still rules
 * out a calculation. CalculateStockYield then compares all receipts with the price and either
 * takes the simple average or runs one search per year.
 */
#include "calc/securities/stock_yield_engine.h"

#include <cmath>

namespace fa3 {

// Changes its argument: a price of 0 with a term of 25 goes on as price 50 and term 20. A term
// below 1 gets no substitute and is only flagged.
StockCheck CheckStockInputs(StockInputs& in) {
  StockCheck check;
  if (in.price <= 0.0) {
    check.failed.push_back(StockTest::PriceNotPositive);
    in.price = 50.0;
  }
  if (in.term > kMaxStockYears) {
    check.failed.push_back(StockTest::TermAbove20);
    in.term = kMaxStockYears;
  }
  if (in.repayment <= 0.0) {
    check.failed.push_back(StockTest::RepaymentNotPositive);
    in.repayment = 50.0;
  }
  check.termBelowOne = in.term < 1;
  // The negated <= also catches NaN.
  auto tooLarge = [](double v) { return !(std::fabs(v) <= kLargestStockAmount); };
  check.amountTooLarge = tooLarge(in.price) || tooLarge(in.repayment);
  for (int j = 0; j < in.term && j < kMaxStockYears; ++j) check.amountTooLarge |= tooLarge(in.dividends[j]);
  return check;
}

double StockPresentValue(const StockInputs& in, int year, double rate) {
  const double q = 1.0 + rate / 100.0;
  const double lnq = std::log(q);
  double pv = 0.0;
  for (int j = 1; j < year; ++j) pv += in.dividends[j - 1] / std::exp(j * lnq);
  pv += (in.repayment + in.dividends[year - 1]) / std::exp(year * lnq);
  return pv;
}

YieldScan StockYearScan(const StockInputs& in, int year) {
  YieldScan scan;
  scan.start = 0.0;
  scan.step = kStockRateStep;
  scan.target = in.price;
  scan.limit = kStockRateLimit;
  // Captures a copy of the inputs, so the scan does not depend on the caller's object. The terms
  // below state the same sum and have to stay in step.
  scan.presentValue = [in, year](double r) { return StockPresentValue(in, year, r); };
  scan.base = [](double r) { return 1.0 + r / 100.0; };
  scan.power = PowerForm::ExpOfLog;
  for (int j = 1; j < year; ++j) scan.terms.push_back({in.dividends[j - 1], j});
  scan.terms.push_back({in.repayment + in.dividends[year - 1], year});
  return scan;
}

// Divides by year and price, so neither may be 0. Price 1000, repayment 800 and dividends of 60
// and 70 give, for two years, (130 - 200) * 100 / 2 / 1000 = -3.5.
double StockLossYield(const StockInputs& in, int year) {
  double sum = 0.0;
  for (int j = 0; j < year; ++j) sum += in.dividends[j];
  return (sum + (in.repayment - in.price)) * 100 / year / in.price;
}

StockResults CalculateStockYield(const StockInputs& in) {
  StockResults res;
  double sum = 0.0;
  for (int j = 0; j < in.term; ++j) sum += in.dividends[j];
  res.profit = !(sum + in.repayment <= in.price);
  if (!res.profit) {
    res.lossYield = StockLossYield(in, in.term);
    return res;
  }
  // Each year is a holding of its own, sold for the same repayment, so entry k - 1 belongs to year
  // k. A year whose receipts stay below the price already falls short at the first trial rate and
  // yields 0.
  for (int k = 1; k <= in.term; ++k) {
    const ScanOutcome out = SearchYield(StockYearScan(in, k));
    res.years.push_back({out.found, out.trial});
  }
  return res;
}

}  // namespace fa3
