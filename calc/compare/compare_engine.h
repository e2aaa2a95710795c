#pragma once
// Mortgage offers compared to the day the debt is paid: each offer's own
// annuity figures, then the month loop on at the follow-up rate after its
// fixed-rate period, the interest to the end and the total cost.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace fa3 {

inline constexpr int kOfferCount = 4;
// The month loop follows a loan this long at most (100 years).
inline constexpr int32_t kLongestFollowedMonths = 1200;

// One offer; rates in percent.
struct Offer {
  double payoutRate = 0.0;   // P
  double nominalRate = 0.0;  // i, during the fixed-rate period
  double repayment = 0.0;    // t, initial repayment per year
  int32_t fixedYears = 0;    // n
};

struct CompareInputs {
  double volume = 0.0;        // V
  double followUpRate = 0.0;  // j, the assumed nominal rate after the fixed period
  std::array<std::optional<Offer>, kOfferCount> offers;  // nullopt: not used
};

enum class DebtFree {
  Repaid,          // in month `months`
  Never,           // after the fixed period the rate no longer covers the interest
  NotWithinLimit,  // still owing after kLongestFollowedMonths
  Unknown,         // not repaid in the fixed period, and the follow-up rate is not usable
};

// The month loop of one offer.
struct MonthRun {
  double fixedInterest = 0.0;  // interest of the months up to the end of the fixed period
  double totalInterest = 0.0;  // interest of every month followed
  DebtFree debtFree = DebtFree::Unknown;
  int32_t months = 0;           // the month of repayment when Repaid
  std::vector<double> course;   // the debt from month 0 (the volume) on; 0 in the month of repayment
};

// Follows the debt month by month at `nominalRate` for `fixedMonths`, then at
// `followUpRate` (without one, the run ends with the fixed period).
MonthRun RunToDebtFree(double volume, double monthlyRate, double nominalRate, int32_t fixedMonths,
                       std::optional<double> followUpRate);

struct OfferOutcome {
  bool used = false;
  bool plausible = false;  // false: no figure of the offer is shown
  double monthlyRate = 0.0;
  double residualDebt = 0.0;  // after the fixed period; negative when repaid before its end
  std::optional<double> effectiveRate;
  double disagio = 0.0;
  double totalCost = 0.0;  // total interest plus disagio, when the run is Repaid
  MonthRun run;
};

enum class Problem {
  VolumeOutOfRange,
  FollowUpOutOfRange,
  PayoutOutOfRange,
  NominalOutOfRange,
  RepaymentOutOfRange,
  FixedYearsOutOfRange,
  NoOffer,
};

struct Finding {
  int offer = -1;  // 0..3, or -1 for the shared inputs
  Problem problem;
};

struct CompareResults {
  bool volumePlausible = false;
  bool followUpPlausible = false;
  std::array<OfferOutcome, kOfferCount> offers;
  std::vector<Finding> findings;  // in the order of the fields
  int cheapest = -1;              // the offer with the lowest total cost; -1 for none
};

CompareResults CompareOffers(const CompareInputs& in);

// "OK", or one German line per finding, the offers named by `names`.
std::string PlausibilityText(const std::vector<Finding>& findings, const std::array<std::string, kOfferCount>& names);

// "39 Jahre 8 Monate"
std::string DebtFreeText(int32_t months);

}  // namespace fa3
