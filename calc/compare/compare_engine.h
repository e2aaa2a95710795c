#pragma once
// Mortgage offers compared to the day the debt is paid: each offer's own
// annuity figures, then the month loop on at the follow-up rate after its
// fixed-rate period, the interest to the end and the total cost; and the
// follow-up rates at which each offer is the cheapest.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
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
  double specialRepayment = 0.0;            // paid after month 12·y of the fixed period; 0: none
  std::optional<double> followUpRepayment;  // t2: the repayment agreed for the follow-up rate; none: the rate stays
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
  double debtAfterFixed = 0.0;  // after the fixed period and its last special repayment; 0 when repaid
  // The monthly payment from the end of the fixed period on; none when the
  // loan is repaid within it, or when it depends on a follow-up rate not given.
  std::optional<double> followUpPayment;
  std::vector<double> course;  // the debt from month 0 (the volume) on; 0 in the month of repayment
};

// What the month loop needs of an offer besides the follow-up rate.
struct LoanTerms {
  double volume = 0.0;
  double monthlyRate = 0.0;  // A
  double nominalRate = 0.0;  // i, during the fixed period
  int32_t fixedMonths = 0;   // 12·n
  double specialRepayment = 0.0;
  std::optional<double> followUpRepayment;
};

// Follows the debt month by month at the nominal rate for the fixed months,
// then at `followUpRate` (without one, the run ends with the fixed period).
MonthRun RunToDebtFree(const LoanTerms& terms, std::optional<double> followUpRate);
// The same without special repayments and with the rate kept.
MonthRun RunToDebtFree(double volume, double monthlyRate, double nominalRate, int32_t fixedMonths,
                       std::optional<double> followUpRate);

// The effective rate in percent that the bank quotes for an offer, by the
// current price-indication rule: the annual rate at which the payout at
// month 0 equals the regular payments of the fixed period and the debt left
// at its end (or the payments up to the month that repays the loan), each
// discounted by (1 + r)^(-t/12). Special repayments and a new repayment
// after the fixed period are not part of the offer. None where no rate
// below 1000 % explains the payments.
std::optional<double> QuotedEffectiveRate(double payout, const LoanTerms& terms);

// The follow-up rates tried for the cheapest offer: k/100 % for k = 1 ... 1500.
inline constexpr int kFollowUpSteps = 1500;
// The chart of the total cost shows every 25th of them (0.25 % ... 15.00 %).
inline constexpr int kFollowUpChartEvery = 25;

// A run of consecutive follow-up rates, in hundredths of a percent.
struct RateRun {
  int from = 0;
  int to = 0;
  bool operator==(const RateRun&) const = default;
};

struct OfferOutcome {
  bool used = false;
  bool plausible = false;  // false: no figure of the offer is shown
  double monthlyRate = 0.0;
  double residualDebt = 0.0;  // after the fixed period; negative when repaid before its end
  std::optional<double> effectiveRate;
  double disagio = 0.0;
  double totalCost = 0.0;  // total interest plus disagio, when the run is Repaid
  MonthRun run;
  std::vector<RateRun> cheapestAt;  // the follow-up rates at which the offer is the cheapest
  // (follow-up rate in percent, total cost) every kFollowUpChartEvery steps, where the loan is repaid.
  std::vector<std::pair<double, double>> costByFollowUp;
};

enum class Problem {
  VolumeOutOfRange,
  FollowUpOutOfRange,
  PayoutOutOfRange,
  NominalOutOfRange,
  RepaymentOutOfRange,
  FixedYearsOutOfRange,
  SpecialRepaymentOutOfRange,
  FollowUpRepaymentOutOfRange,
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
  int cheapest = -1;  // the offer with the lowest total cost in the cents shown, the left one of equals; -1 for none
};

CompareResults CompareOffers(const CompareInputs& in);

// "OK", or one German line per finding, the offers named by `names`.
std::string PlausibilityText(const std::vector<Finding>& findings, const std::array<std::string, kOfferCount>& names);


}  // namespace fa3
