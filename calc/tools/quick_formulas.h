#pragma once

// The closed formulas of the quick calculations. p is a rate in percent per
// year, i = p / 100 and q = 1 + i. Where a formula has no number (a division
// by zero, a root or logarithm of a factor of 0 or below, an overflow) the
// result carries a German text instead.

#include <string>

namespace fa3 {

struct QuickResult {
  double value = 0.0;
  const char* problem = nullptr;  // set when there is no number to show
};

inline constexpr const char* kQuickZeroRate = "Bei 0 % Zins nicht berechenbar";
inline constexpr const char* kQuickRateAtMinus100 = "Bei -100 % Zins oder weniger nicht berechenbar";
inline constexpr const char* kQuickZeroShare = "Bei einer Umlage von 0 nicht berechenbar";
inline constexpr const char* kQuickNoFrequency = "Bitte wählen Sie, wie oft gezahlt wird";
inline constexpr const char* kQuickTooLarge = "Zahl zu groß, nicht darstellbar";

// Monthly rate in percent equivalent to p a year: (q^(1/12) - 1) * 100.
QuickResult MonthlyFromYearlyRate(double p);
// Daily rate in percent: (q^(1/360) - 1) * 100.
QuickResult DailyFromYearlyRate(double p);
// Cost of drawing `amount` for `days` days, the daily rate without compounding across days.
QuickResult OverdraftCost(double amount, double days, double p);
// Rent increase a month when the investment is shared by `share` (it divides, it is no percentage).
QuickResult RentIncrease(double investment, double share);
// Capital that pays `monthly` for ever: 12 * monthly / i.
QuickResult PerpetualAnnuityCapital(double monthly, double p);
// Capital used up by `monthly` over `years` years, twelve payments taken as one a year.
QuickResult LimitedAnnuityCapital(double monthly, double p, double years);
// Present value of `count` payments of `amount`, `perYear` a year (0: no frequency chosen).
QuickResult PresentValueOfPayments(double amount, double count, double p, int perYear, bool inAdvance);

}  // namespace fa3
