/*
 * Numbers the controls of the bond form and offers its layout table and a factory whose result the
 * caller owns. The ids sit in a namespace of their own because other forms reuse the numbers: 1016
 * is the coupon here and the return on the savings bond form.
 */
#pragma once
#include <memory>

#include "forms/form.h"

namespace fa3 {

// Controls of the fixed-interest securities form.
namespace bond_ids {
inline constexpr int kCalculate = 1000;
inline constexpr int kZeroBonds = 1001;
inline constexpr int kHelpPane = 1002;
inline constexpr int kIssuePrice = 1004;
inline constexpr int kCurrency = 1010;
inline constexpr int kRepaymentPrice = 1011;
inline constexpr int kTerm = 1012;
inline constexpr int kYield = 1013;
inline constexpr int kPlausibility = 1014;
inline constexpr int kNotes = 1015;
inline constexpr int kCoupon = 1016;
inline constexpr int kSetDefaults = 1020;
inline constexpr int kPrintReport = 1021;
}  // namespace bond_ids

inline constexpr const char* kBondSection = "fwertpapier";

const FormSpec& BondYieldFormSpec();
std::unique_ptr<FormLogic> MakeBondYieldForm();

}  // namespace fa3
