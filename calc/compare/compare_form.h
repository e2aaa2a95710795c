#pragma once
#include <memory>

#include "forms/form.h"

namespace fa3 {

// Controls of the offer comparison; offer k (0..3) has its controls from
// OfferControl(k, 0) on, in the order of OfferField.
namespace compare_ids {
inline constexpr int kCalculate = 1000;
inline constexpr int kHelpPane = 1002;
inline constexpr int kVolume = 1004;
inline constexpr int kFollowUpRate = 1005;
inline constexpr int kCurrency = 1010;
inline constexpr int kPlausibility = 1014;
inline constexpr int kNotes = 1015;
inline constexpr int kPrintReport = 1021;
inline constexpr int kSetDefaults = 1022;
inline constexpr int kChart = 1030;
inline constexpr int kCostChart = 1031;

enum OfferField {
  kName = 0,
  kPayoutRate,
  kNominalRate,
  kRepayment,
  kFixedYears,
  kMonthlyRate,
  kResidual,
  kEffective,
  kFixedInterest,
  kDebtFree,
  kTotalInterest,
  kTotalCost,
  kMark,
  kSpecialRepayment,   // "Sondertilgung pro Jahr"
  kFollowUpRepayment,  // "Tilgung nach Zinsbindung in %"
  kFollowUpPayment,    // "Monatsrate nach Zinsbindung"
  kCheapestAt,         // "günstigstes bei Anschlusszins"
  kOfferFieldCount,
};
constexpr int OfferControl(int offer, int field) { return 1100 + 20 * offer + field; }
}  // namespace compare_ids

inline constexpr const char* kCompareSection = "vergleich";
inline constexpr const char* kCheapestMark = "günstigstes Angebot";

const FormSpec& CompareFormSpec();
std::unique_ptr<FormLogic> MakeCompareForm();

}  // namespace fa3
