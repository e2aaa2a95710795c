#pragma once

// A security bought at 100 with a rate of its own in every year: the
// interest accumulates or is paid out.

#include <array>

namespace fa3 {

inline constexpr int kMaxVariableYears = 20;
inline constexpr double kLargestVariableRate = 1e12;

struct VariableRateInputs {
  int term = 0;                                   // n, years
  std::array<double, kMaxVariableYears> rates{};  // percent, year 1 .. 20
};

enum class VariableGuard { None, TermBelowOne, TermAbove20, RateTooLarge };
VariableGuard CheckVariableRateInputs(const VariableRateInputs& in);

struct VariableRateYield {
  bool found = true;   // payout: false when the search passed its limit
  double yield = 0.0;  // percent per year; accumulation: not finite when the capital is lost
};

// Need inputs that passed CheckVariableRateInputs.
VariableRateYield AccumulationYield(const VariableRateInputs& in);
VariableRateYield PayoutYield(const VariableRateInputs& in);

}  // namespace fa3
