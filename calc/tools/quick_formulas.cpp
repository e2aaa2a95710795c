/*
 * Computes interest, annuity and present value figures from plain numbers, without touching a
 * form. Each function first turns away the inputs its formula cannot take, then passes the outcome
 * through Checked, which replaces an infinite or undefined number with a text. Callers have to
 * look at problem first, because value is 0 whenever it is set.
 */
#include "calc/tools/quick_formulas.h"

#include <cmath>

namespace fa3 {
namespace {

QuickResult Checked(double value) {
  if (!std::isfinite(value)) return {0.0, kQuickTooLarge};
  return {value, nullptr};
}

QuickResult Problem(const char* text) { return {0.0, text}; }

// Roots and logarithms of q need a factor above 0.
bool FactorBelowZero(double p) { return !(1.0 + p / 100.0 > 0.0); }

}  // namespace

QuickResult MonthlyFromYearlyRate(double p) {
  // At -100 % the factor is exactly 0 and is refused; the negated comparison also catches a rate
  // that is not a number.
  if (FactorBelowZero(p)) return Problem(kQuickRateAtMinus100);
  return Checked((std::pow(1.0 + p / 100.0, 1.0 / 12.0) - 1.0) * 100.0);
}

QuickResult DailyFromYearlyRate(double p) {
  if (FactorBelowZero(p)) return Problem(kQuickRateAtMinus100);
  return Checked((std::pow(1.0 + p / 100.0, 1.0 / 360.0) - 1.0) * 100.0);
}

QuickResult OverdraftCost(double amount, double days, double p) {
  if (FactorBelowZero(p)) return Problem(kQuickRateAtMinus100);
  // The daily factor is the 360th root of q, taken through the logarithm. For 1000 over 14 days at
  // 11.75 % the cost is about 4.32.
  return Checked(amount * days * (std::exp(std::log(1.0 + p / 100.0) / 360.0) - 1.0));
}

QuickResult RentIncrease(double investment, double share) {
  if (share == 0.0) return Problem(kQuickZeroShare);
  return Checked(investment / share / 12.0);
}

QuickResult PerpetualAnnuityCapital(double monthly, double p) {
  const double q = 1.0 + p / 100.0;
  const double perMonth = q / 12.0 - 1.0 / 12.0;
  // Tests the divisor itself, so a rate too small to change q is caught as well. There is no root
  // or logarithm here, so rates of -100 % and below need no refusal.
  if (perMonth == 0.0) return Problem(kQuickZeroRate);
  return Checked(monthly / perMonth);
}

QuickResult LimitedAnnuityCapital(double monthly, double p, double years) {
  if (FactorBelowZero(p)) return Problem(kQuickRateAtMinus100);
  const double q = 1.0 + p / 100.0;
  if (q - 1.0 == 0.0) return Problem(kQuickZeroRate);
  return Checked(-12.0 * monthly * (std::pow(q, -years) - 1.0) / (q - 1.0));
}

QuickResult PresentValueOfPayments(double amount, double count, double p, int perYear, bool inAdvance) {
  if (perYear <= 0) return Problem(kQuickNoFrequency);
  if (FactorBelowZero(p)) return Problem(kQuickRateAtMinus100);
  const double i = p / 100.0;
  if (i == 0.0) return Problem(kQuickZeroRate);
  const double q = 1.0 + i;
  const double m = perYear;
  const double t = count / m;
  // Gathers the payments of one year with simple interest within the year, divided by i. With 12
  // payments at 3 % it is 406.5 in advance and 405.5 in arrears.
  const double factor = m / i + (inAdvance ? (m + 1.0) / 2.0 : (m - 1.0) / 2.0);
  const double growth = std::pow(q, t);
  return Checked(amount * factor * (growth - 1.0) / growth);
}

}  // namespace fa3
