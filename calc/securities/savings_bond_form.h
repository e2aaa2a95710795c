/*
 * Numbers the controls of the savings bond form, names its settings section, and offers the layout
 * table and a factory whose result the caller owns. The ids need to be unique within this form
 * only, which is why they have their own namespace.
 */
#pragma once
#include <memory>

#include "forms/form.h"

namespace fa3 {

// Controls of the federal savings bonds form.
namespace savings_bond_ids {
inline constexpr int kCalculate = 1000;
inline constexpr int kHelpPane = 1002;
inline constexpr int kAmount = 1004;
inline constexpr int kRate3 = 1005;
inline constexpr int kRate4 = 1006;
inline constexpr int kRate5 = 1007;
inline constexpr int kRate6 = 1008;
inline constexpr int kRate7 = 1009;
inline constexpr int kCurrency = 1010;
inline constexpr int kReturnNote = 1011;
inline constexpr int kYield = 1013;
inline constexpr int kPlausibility = 1014;
inline constexpr int kNotes = 1015;
inline constexpr int kReturn = 1016;
// The rate ids are not one run: kRate1 + 2 is kType, not kRate3.
inline constexpr int kRate1 = 1018;
inline constexpr int kRate2 = 1019;
inline constexpr int kType = 1020;
inline constexpr int kPrintReport = 1021;
inline constexpr int kRatesCaption = 1022;
inline constexpr int kTypeBNote = 1023;
}  // namespace savings_bond_ids

inline constexpr const char* kSavingsBondSection = "bschatz";

const FormSpec& SavingsBondFormSpec();
std::unique_ptr<FormLogic> MakeSavingsBondForm();

}  // namespace fa3
