#pragma once
#include <memory>

#include "forms/form.h"

namespace fa3 {

// Controls of the financing plan; part k (0..3) has its controls from
// PartControl(k, 0) on, in the order of PartField.
namespace plan_ids {
inline constexpr int kCalculate = 1000;
inline constexpr int kPrintReport = 1001;
inline constexpr int kHelpPane = 1002;
inline constexpr int kSetDefaults = 1003;
inline constexpr int kPrice = 1004;
inline constexpr int kCostsPercent = 1005;
inline constexpr int kEquity = 1006;
inline constexpr int kFollowUpRate = 1007;
inline constexpr int kNeed = 1008;
inline constexpr int kPayout = 1009;
inline constexpr int kCurrency = 1010;
inline constexpr int kTotalCost = 1011;
inline constexpr int kEffectiveRate = 1012;
inline constexpr int kDebtFree = 1013;
inline constexpr int kPlausibility = 1014;
inline constexpr int kNotes = 1015;
inline constexpr int kPhases = 1020;
inline constexpr int kBurdenChart = 1030;
inline constexpr int kDebtChart = 1031;

enum PartField {
  // inputs
  kName = 0,
  kKind,              // "Annuitätendarlehen" or "Volltilgerdarlehen"
  kAmount,
  kPayoutRate,
  kNominalRate,
  kRepayment,         // annuity only
  kTermYears,         // full repayment only
  kFreeYears,         // full repayment only
  kFixedYears,
  kPayoutMonth,
  kFreeMonths,
  kCommitmentRate,
  kSpecialRepayment,
  kFollowUpRepayment,
  // results
  kMonthlyRate = 15,
  kResidual,
  kFixedInterest,
  kCommitmentInterest,
  kPartDebtFree,
  kTotalInterest,
  kPartTotalCost,
  kPartFieldEnd,
};
constexpr int PartControl(int part, int field) { return 1100 + 30 * part + field; }
}  // namespace plan_ids

inline constexpr const char* kPlanSection = "finanzierungsplan";

const FormSpec& PlanFormSpec();
std::unique_ptr<FormLogic> MakePlanForm();

}  // namespace fa3
