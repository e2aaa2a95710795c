/*
 * Numbers the controls of the variable-interest form and declares its layout table and logic
 * factory. The year inputs take their ids from kYearFieldIds, so a control added here must avoid
 * those numbers too.
 */
#pragma once
#include <memory>

#include "forms/form.h"

namespace fa3 {

// Controls of the variable-interest securities form.
namespace variable_rate_ids {
inline constexpr int kCalculate = 1000;
inline constexpr int kHelpPane = 1002;
inline constexpr int kCurrency = 1010;
inline constexpr int kTerm = 1011;
inline constexpr int kPlausibility = 1014;
inline constexpr int kNotes = 1015;
inline constexpr int kType = 1019;
inline constexpr int kPrintReport = 1021;
inline constexpr int kRatesGroup = 1022;
inline constexpr int kYield = 1060;
}  // namespace variable_rate_ids

inline constexpr const char* kVariableRateSection = "wp";

const FormSpec& VariableRateFormSpec();
std::unique_ptr<FormLogic> MakeVariableRateForm();

}  // namespace fa3
