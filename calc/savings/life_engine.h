#pragma once

// Yield of an endowment life insurance: a monthly premium that rises every
// year by a fixed percentage, paid at the beginning of each month for T
// years, against a lump sum at the end.
//
// The yield comes from the monthly factor q on the grid 1.0, 1.000001, ...
// (accumulated by repeated addition in double precision): the search stops
// one step past the first factor at which the value of the premiums,
//   V(q) = sum over j = 1 .. 12T of std::pow(q, j) * premium(year of j),
// summed in that order (j counts the months back from the end), exceeds the
// payout. SearchMonthlyFactor finds exactly the plain scan's grid point and
// pass count, but skips stretches of the grid that provably hold no crossing.

#include <cstdint>
#include <vector>

namespace fa3 {

inline constexpr double kLifeFactorStart = 1.0;
inline constexpr double kLifeFactorStep = 0.000001;
// The scan gives up at this monthly factor (1355 % a year): no insurance
// pays that, and premiums of 0 or below would never reach the payout.
inline constexpr double kLifeFactorLimit = 1.25;
// The premium table has room for this many years.
inline constexpr std::int32_t kMaxLifeTermYears = 9999;

struct LifeInputs {
  double monthlyPremium = 0.0;  // P, first year
  double dynamics = 0.0;        // d, yearly increase in percent
  std::int32_t termYears = 0;   // T
  double payout = 0.0;          // A
};

enum class LifeVerdict {
  Ok,
  TermTooShort,      // T <= 1: no yield, "?" everywhere
  TermTooLong,       // T > kMaxLifeTermYears: nothing computed
  PremiumsOverflow,  // the premiums outgrow the numbers
  Loss,              // premiums sum to more than the payout
  NoPremium,         // first premium 0 or below: never reaches the payout
  PremiumsVanish,    // dynamics of -100 % or below: premiums 0 or of changing sign
  NoYieldFound,      // the search reached kLifeFactorLimit (or a value that is no number)
};

struct LifeResult {
  LifeVerdict verdict = LifeVerdict::Ok;
  bool taxWarning = false;  // T below 12 years
  double lastPremium = 0.0;
  double sumPremiums = 0.0;
  double yield = 0.0;  // percent per year, when verdict is Ok
  std::int64_t passes = 0;
};

LifeResult CalculateLife(const LifeInputs& in);

// premium(k) for the years k = 1 .. T.
std::vector<double> PremiumTable(double monthlyPremium, double dynamics, std::int32_t termYears);

struct FactorSearch {
  double factor = kLifeFactorStart;  // q after the search: one step past the crossing
  std::int64_t passes = 0;           // values computed by the plain scan
  bool found = false;                // false at the limit or on a value that is no number
  // Work done, for benchmarks: exact values (12T powers each) and stretch bounds (about T steps each).
  std::int64_t evaluations = 0;
  std::int64_t boundEvaluations = 0;
};

// The value of the premiums at monthly factor q, as the scan computes it.
double PremiumValue(const std::vector<double>& premiums, double q);

FactorSearch SearchMonthlyFactor(const std::vector<double>& premiums, double payout, double limit = kLifeFactorLimit);

}  // namespace fa3
