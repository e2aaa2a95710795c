#pragma once
#include <memory>

#include "forms/form.h"

namespace fa3 {

// Controls of the zero-coupon bond dialog.
namespace zero_bond_ids {
inline constexpr int kOk = 1;
inline constexpr int kCancel = 2;
inline constexpr int kPurchasePrice = 1004;
inline constexpr int kRedemptionPrice = 1005;
inline constexpr int kTerm = 1006;
inline constexpr int kYield = 1007;
inline constexpr int kMessage = 1010;
inline constexpr int kExplanation = 1011;
}  // namespace zero_bond_ids

const FormSpec& ZeroBondDlgSpec();
// CZeroBondDlg: "OK" calculates and keeps the dialog open.
std::unique_ptr<FormLogic> MakeZeroBondDlg();

}  // namespace fa3
