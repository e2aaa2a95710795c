#pragma once
#include <memory>

#include "forms/form.h"

namespace fa3 {

// Buttons of the quick calculations page and the dialog each opens.
namespace tools_ids {
inline constexpr int kPerpetualAnnuity = 1004;  // dialog 198
inline constexpr int kLimitedAnnuity = 1007;    // dialog 199
inline constexpr int kOverdraft = 1000;         // dialog 200
inline constexpr int kRentIncrease = 1001;      // dialog 201
inline constexpr int kFundYield = 1005;         // dialog 202
inline constexpr int kPresentValue = 1006;      // dialog 203
inline constexpr int kMonthlyRate = 1002;       // dialog 195
inline constexpr int kDailyRate = 1003;         // dialog 197
}  // namespace tools_ids

// The dialog a button of the page opens (0 for none).
int QuickDialogOfButton(int button);

const FormSpec& ToolsPageSpec();
std::unique_ptr<FormLogic> MakeToolsPage();

}  // namespace fa3
