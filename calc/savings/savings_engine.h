#pragma once

// Final capital and sum of interest of a savings account: a starting capital
// plus a payment at the beginning of every month, at a fixed annual rate.

#include <cstdint>

namespace fa3 {

// The choices of the three lists, by entry index (-1: none chosen).
enum class RateConvention { Bank = 0, Exact = 1 };
enum class Crediting { Daily = 0, Monthly = 1, Yearly = 2 };
enum class InterestUse { Reinvested = 0, PaidOut = 1 };

struct SavingsInputs {
  double startCapital = 0.0;    // K
  double monthlyPayment = 0.0;  // R
  double annualRate = 0.0;      // p in percent
  std::int32_t termMonths = 0;  // n
  int convention = 0;           // RateConvention or -1
  int crediting = 0;            // Crediting or -1
  int interestUse = 0;          // InterestUse or -1
};

// A month has 30 days in the daily modes; one calculation costs one step per
// month, so terms are bounded.
inline constexpr std::int32_t kMaxSavingsTermMonths = 120000;  // 10000 years

enum class SavingsVerdict {
  Ok,
  NoChoice,       // a list without a selection: both results 0
  NotWholeYears,  // yearly crediting over a term that is not whole years: both results 0
  TermTooLong,    // beyond kMaxSavingsTermMonths: not calculated
  NotComputable,  // a result outside the numbers (rate below -100 % with exact factors, overflow)
};

struct SavingsResult {
  double finalCapital = 0.0;  // E
  double interest = 0.0;      // Z
  SavingsVerdict verdict = SavingsVerdict::Ok;
};

SavingsResult CalculateSavings(const SavingsInputs& in);

}  // namespace fa3
