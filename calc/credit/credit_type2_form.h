/*
 * Names the controls of the installment credit type 2 form and gives access to its control table
 * and its logic. The layout, the field bindings, the calculation and the report address a control
 * through these ids alone, so each value must stay unique within the form.
 */
#pragma once
#include <memory>

#include "forms/form.h"

namespace fa3 {

// Controls of the installment credit type 2 form.
namespace credit_type2_ids {
inline constexpr int kCalculate = 1000;
inline constexpr int kHelpPane = 1002;
inline constexpr int kVolume = 1004;
inline constexpr int kMonthlyRate = 1006;
inline constexpr int kTerm = 1007;
inline constexpr int kFee = 1008;
inline constexpr int kPaymentMode = 1009;
inline constexpr int kCurrency = 1010;
inline constexpr int kRate = 1011;
inline constexpr int kInterest = 1012;
inline constexpr int kFeeCosts = 1013;
inline constexpr int kPlausibility = 1014;
inline constexpr int kNotes = 1015;
inline constexpr int kCosts = 1016;
inline constexpr int kTotalDebt = 1017;
inline constexpr int kPrintReport = 1021;
inline constexpr int kBalloon = 1022;
}  // namespace credit_type2_ids

inline constexpr const char* kCreditType2Section = "rkredit2";

const FormSpec& CreditType2FormSpec();
// Each call makes a new logic object owned by the caller, while the table is shared.
std::unique_ptr<FormLogic> MakeCreditType2Form();

}  // namespace fa3
