#pragma once
#include <memory>
#include <string>
#include <vector>

#include "forms/form.h"

namespace fa3 {

// Controls shared by the quick calculation dialogs; which field holds the
// result depends on the dialog (see QuickDialogResultField).
namespace quick_ids {
inline constexpr int kOk = 1;  // calculates; the dialog stays open
inline constexpr int kCancel = 2;
inline constexpr int kField1 = 1004;
inline constexpr int kField2 = 1010;
inline constexpr int kField3 = 1011;
inline constexpr int kField4 = 1012;
inline constexpr int kFrequency = 1019;  // dialog 203: payments a year
inline constexpr int kTiming = 1020;     // dialog 203: in advance or in arrears
inline constexpr int kProblem = 1021;    // why there is no result, in full
}  // namespace quick_ids

// Dialogs 195 (yearly to monthly rate), 197 (yearly to daily rate), 198
// (perpetual annuity), 199 (annuity using up the capital), 200 (overdraft
// cost), 201 (rent increase), 202 (placeholder), 203 (present value of payments).
std::unique_ptr<FormLogic> MakeQuickDialog(int dialog);
int QuickDialogResultField(int dialog);

// The index of the entry a typed text names: the same text, ignoring blanks
// around it and the case of letters; -1 when it names none.
int EntryNamed(const std::vector<std::string>& entries, const std::string& typed);

}  // namespace fa3
