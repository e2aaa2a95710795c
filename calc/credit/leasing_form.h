/*
 * Names the controls of the leasing form and gives access to its control table, its logic and its
 * example text. The ids tie the parts together: the table places a control, and the calculation,
 * the help texts and the report find it again by the same number.
 */
#pragma once
#include <memory>
#include <string>

#include "forms/form.h"

namespace fa3 {

// Controls of the leasing form.
namespace leasing_ids {
inline constexpr int kCalculate = 1000;
inline constexpr int kHelpPane = 1002;
inline constexpr int kLeaseSum = 1004;
inline constexpr int kDownPayment = 1005;
inline constexpr int kTerm = 1006;
inline constexpr int kFinalPayment = 1008;
inline constexpr int kLeaseRate = 1009;
inline constexpr int kCurrency = 1010;
inline constexpr int kEffectiveRate = 1011;
inline constexpr int kLeasingCosts = 1012;
inline constexpr int kPaymentMode = 1013;
inline constexpr int kPlausibility = 1014;
inline constexpr int kNotes = 1015;
inline constexpr int kPrintReport = 1021;
inline constexpr int kExample = 1022;
// The help ids do not run on from one another, so code must not derive a help id from the id of
// its input.
inline constexpr int kHelpLeaseSum = 1023;
inline constexpr int kHelpDownPayment = 1027;
inline constexpr int kHelpTerm = 1028;
inline constexpr int kHelpFinalPayment = 1029;
inline constexpr int kHelpLeaseRate = 1030;
inline constexpr int kHelpExample = 1031;
inline constexpr int kProgress = 1037;
}  // namespace leasing_ids

inline constexpr const char* kLeasingSection = "leasing";

// The worked example behind "Beispielanalyse".
std::string LeasingExampleText();

const FormSpec& LeasingFormSpec();
// The caller owns the returned object; a further call makes another one.
std::unique_ptr<FormLogic> MakeLeasingForm();

}  // namespace fa3
