#pragma once

// Federal savings bonds: type A pays its interest out every year for six
// years, type B adds it to the capital for seven.

#include <array>

namespace fa3 {

inline constexpr double kLargestSavingsBondValue = 1e12;

struct SavingsBondInputs {
  double amount = 0.0;            // A
  std::array<double, 7> rates{};  // percent, year 1 .. 7
};

// Whether every input is small enough to compute with.
bool SavingsBondComputable(const SavingsBondInputs& in);

struct SavingsBondResults {
  bool found = true;     // type A: false when the search passed its limit
  double yield = 0.0;    // percent per year; not finite for type B without an amount
  double return_ = 0.0;  // interest earned
};

// Type A: the par yield of the first six rates; the interest paid out.
SavingsBondResults SavingsBondTypeA(const SavingsBondInputs& in);
// Type B: the capital after seven years of compound interest.
SavingsBondResults SavingsBondTypeB(const SavingsBondInputs& in);

}  // namespace fa3
