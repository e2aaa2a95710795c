/*
 * Numbers the controls of the type 1 form for both its table and its logic, and declares the
 * functions that provide the two.
 */
#pragma once
#include <memory>

#include "forms/form.h"

namespace fa3 {

// Controls of the installment credit type 1 form.
namespace credit_type1_ids {
inline constexpr int kCalculate = 1000;
inline constexpr int kHelpPane = 1002;
inline constexpr int kVolume = 1004;
inline constexpr int kAnnualRate = 1006;
inline constexpr int kTerm = 1007;
inline constexpr int kPaymentMode = 1009;
inline constexpr int kCurrency = 1010;
inline constexpr int kRate = 1011;
// CreditLayout::Plausibility creates its control as 1014 and Notes as 1015, so these two constants
// cannot be changed here alone.
inline constexpr int kPlausibility = 1014;
inline constexpr int kNotes = 1015;
inline constexpr int kVariableRate = 1020;
inline constexpr int kPrintReport = 1021;
inline constexpr int kBalloon = 1022;
}  // namespace credit_type1_ids

// Besides the inputs, this section receives the calculated rate under "ergebnis".
inline constexpr const char* kCreditType1Section = "rkredit1";

const FormSpec& CreditType1FormSpec();
std::unique_ptr<FormLogic> MakeCreditType1Form();

}  // namespace fa3
