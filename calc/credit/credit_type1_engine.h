#pragma once
// Installment credit with a constant monthly rate from the annual effective
// rate: paid out in full, repaid monthly in arrears, interest settled monthly
// with the exact monthly factor.

namespace fa3 {

// R = K * m^n / (m^n - 1) * (m - 1) with m = (1 + p/100)^(1/12). Not finite
// for a term or a rate of 0.
double CreditType1Rate(double volume, double annualRatePercent, int termMonths);

enum class CreditType1Limit { None, Volume, Term, Rate };

// The last of the limits volume, term, rate (in this order) that holds.
CreditType1Limit LastCreditType1Limit(double volume, double annualRatePercent, int termMonths);

inline constexpr double kCreditType1RateLimit = 15.0;

}  // namespace fa3
