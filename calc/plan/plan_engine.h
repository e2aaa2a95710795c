#pragma once
// A home financed from up to four loans ("Bausteine") at once: each part
// followed month by month on its own, from its payout in stages with
// commitment interest to the month it is repaid; the plan adds them up into
// the monthly burden and its phases, the total cost and one effective rate.
#include <array>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace fa3 {

inline constexpr int kPartCount = 4;
// A part is followed this many of its own months at most (100 years).
inline constexpr int32_t kLongestPartMonths = 1200;
// An empty required field.
inline constexpr double kNotGiven = std::numeric_limits<double>::quiet_NaN();

enum class PartKind {
  Annuity,        // "Annuitätendarlehen": a fixed payment of interest and initial repayment
  FullRepayment,  // "Volltilgerdarlehen": interest-only years, then repaid to zero over its term
};

// One part; rates in percent. The whole-number fields are read as numbers so
// that a fraction can be named rather than cut away. kNotGiven marks an
// empty required field.
struct PlanPart {
  PartKind kind = PartKind::Annuity;
  double amount = 0.0;              // B
  double payoutRate = kNotGiven;    // P
  double nominalRate = kNotGiven;   // i, during the fixed period
  double repayment = kNotGiven;     // t, annuity only
  double termYears = kNotGiven;     // L, full repayment only
  double freeYears = 0.0;           // g, full repayment only
  double fixedYears = kNotGiven;    // n
  double payoutMonth = 1.0;         // d: paid out at the start of this plan month
  double freeMonths = 0.0;          // f: months without commitment interest
  double commitmentRate = 0.0;      // bz, percent per month
  double specialRepayment = 0.0;    // S, after each year of the fixed period
  std::optional<double> followUpRepayment;  // t2; none: the payment stays (annuity) or is recomputed
};

struct PlanInputs {
  double price = 0.0;          // "Kaufpreis"
  double costsPercent = 0.0;   // "Kaufnebenkosten in %"
  double equity = 0.0;         // "Eigenkapital"
  double followUpRate = 0.0;   // j
  std::array<std::optional<PlanPart>, kPartCount> parts;  // nullopt: not used
};

enum class PartEnd {
  Repaid,          // in its own month `ownMonths`
  Never,           // after the fixed period the payment no longer covers the interest
  NotWithinLimit,  // still owing after kLongestPartMonths of its own months
};

// Every plan month of one part, from month 1 to its last: what it costs the
// borrower that month, besides what it receives.
struct PartMonth {
  double payment = 0.0;       // the regular payment, the last one with the debt's rest
  double commitment = 0.0;    // commitment interest
  double special = 0.0;       // special repayment
  double debt = 0.0;          // after the month; 0 before the payout
};

struct PartOutcome {
  bool used = false;
  bool plausible = false;
  double payout = 0.0;          // B·P/100, at the start of month d
  double monthlyRate = 0.0;     // the payment of month 12·g + 1 (annuity: A)
  double debtAfterFixed = 0.0;  // after month 12·n and its special repayment
  double fixedInterest = 0.0;
  double totalInterest = 0.0;   // to the last month followed
  double commitmentInterest = 0.0;
  double totalCost = 0.0;       // when repaid
  PartEnd end = PartEnd::NotWithinLimit;
  int32_t lastPlanMonth = 0;    // the plan month of its last payment when repaid
  std::vector<PartMonth> months;  // months[k - 1] for plan month k
};

enum class PlanProblem {
  AmountOutOfRange,
  PayoutMissing,
  PayoutOutOfRange,
  RateMissing,
  RateOutOfRange,
  RepaymentMissing,
  RepaymentOutOfRange,
  TermMissing,
  TermOutOfRange,
  FreeYearsOutOfRange,
  FixedYearsMissing,
  FixedYearsOutOfRange,
  PayoutMonthOutOfRange,
  FreeMonthsOutOfRange,
  CommitmentRateOutOfRange,
  SpecialRepaymentOutOfRange,
  FollowUpRepaymentOutOfRange,
  // The plan's own inputs
  PriceOutOfRange,
  CostsOutOfRange,
  EquityOutOfRange,
  FollowUpRateOutOfRange,
  NoPart,
};

struct PlanFinding {
  int part = -1;  // 0..3, or -1 for the plan's own inputs
  PlanProblem problem;
};

// A run of plan months whose burden is written the same.
struct BurdenPhase {
  int32_t from = 0;
  int32_t to = 0;
  double burden = 0.0;
};

struct PlanResults {
  std::optional<double> need;    // "Finanzierungsbedarf"
  std::optional<double> payout;  // "Auszahlung gesamt"
  bool followUpPlausible = false;
  std::array<PartOutcome, kPartCount> parts;
  std::vector<PlanFinding> findings;  // in the order of the fields
  // Set when every used part is plausible and repaid:
  std::optional<double> totalCost;
  std::optional<int32_t> debtFreeMonth;
  std::vector<double> burden;         // burden[k - 1] of plan month k
  std::vector<BurdenPhase> phases;
  // With the above, when a rate is found: the effective rate in percent.
  std::optional<double> effectiveRate;
};

PlanResults CalculatePlan(const PlanInputs& in);

// One part alone at follow-up rate j (the part must be plausible).
PartOutcome RunPart(const PlanPart& part, double followUpRate);

// "OK", or one German line per finding, the parts named by `names`
// ("Baustein 2 (Förderkredit)"), then the note on the payout against the need.
std::string PlanPlausibilityText(const PlanResults& res, const std::array<std::string, kPartCount>& names);

}  // namespace fa3
