/*
 * Gives the controls of the effective rate form their numbers, which its table uses to create them
 * and its logic to read and write them. A number must therefore be unique within the form.
 */
#pragma once
#include <memory>

#include "forms/form.h"

namespace fa3 {

// Controls of the form for the effective rate of an installment credit.
namespace credit_effective_ids {
inline constexpr int kCalculate = 1000;
inline constexpr int kHelpPane = 1002;
inline constexpr int kVolume = 1004;
inline constexpr int kTerm = 1007;
inline constexpr int kInstalment = 1008;
inline constexpr int kPaymentMode = 1009;
inline constexpr int kCurrency = 1010;
inline constexpr int kEffectiveRate = 1011;
inline constexpr int kSearchStatus = 1012;
// Must stay equal to the 1014 written into CreditLayout::Plausibility, as kNotes must to the 1015
// in Notes.
inline constexpr int kPlausibility = 1014;
inline constexpr int kNotes = 1015;
inline constexpr int kStartValues = 1020;
inline constexpr int kPrintReport = 1021;
inline constexpr int kProgress = 1037;
}  // namespace credit_effective_ids

inline constexpr const char* kCreditEffectiveSection = "rkredit4";
inline constexpr const char* kSearchGaveUpText = "Iterationsproblem!!!";

const FormSpec& CreditEffectiveFormSpec();
std::unique_ptr<FormLogic> MakeCreditEffectiveForm();

}  // namespace fa3
