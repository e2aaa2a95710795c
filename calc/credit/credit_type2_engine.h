#pragma once
// Installment credit with a monthly rate on the full amount and a one-off
// fee: the total debt is divided into equal monthly rates once.

namespace fa3 {

struct CreditType2Costs {
  double interest = 0.0;   // Z = K * i / 100 * n
  double fee = 0.0;        // F = K * f / 100
  double costs = 0.0;      // C = Z + F
  double totalDebt = 0.0;  // G = C + K
  double rate = 0.0;       // R = G / n, not finite for a term of 0
};

CreditType2Costs CreditType2(double volume, double monthlyRatePercent, double feePercent, int termMonths);

enum class CreditType2Limit { None, Volume, Term, MonthlyRate };

// The last of the limits volume, term, monthly rate (in this order) that holds.
CreditType2Limit LastCreditType2Limit(double volume, double monthlyRatePercent, int termMonths);

inline constexpr double kCreditType2MonthlyRateLimit = 2.0;

}  // namespace fa3
