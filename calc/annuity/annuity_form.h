/*
 * Declares the control ids, the settings section and the two entry points of the annuity loan
 * form. The ids tie its parts together: the control table, the field bindings and the command
 * handling refer to a control by them alone.
 */
#pragma once
#include <memory>

#include "forms/form.h"

namespace fa3 {

// Controls of the annuity loan form.
namespace annuity_ids {
inline constexpr int kCalculate = 1000;
inline constexpr int kHelpPane = 1002;
// Numbers must be distinct within this form only; the tuning window uses 1004 for its annuity
// field.
inline constexpr int kVolume = 1004;
inline constexpr int kPayoutRate = 1005;
inline constexpr int kNominalRate = 1006;
inline constexpr int kTerm = 1007;
inline constexpr int kRepayment = 1008;
inline constexpr int kPaymentMode = 1009;
inline constexpr int kCurrency = 1010;
inline constexpr int kRate = 1011;
inline constexpr int kResidual = 1012;
inline constexpr int kEffective = 1013;
inline constexpr int kPlausibility = 1014;
inline constexpr int kNotes = 1015;
inline constexpr int kSchedule = 1020;
inline constexpr int kPrintReport = 1021;
inline constexpr int kStatistics = 1022;
inline constexpr int kSpecialRepayments = 1023;
// The help ids are also the keys of the form's help texts, so a new one needs both a button and a
// text.
inline constexpr int kHelpVolume = 1024;
inline constexpr int kHelpPayoutRate = 1025;
inline constexpr int kHelpNominalRate = 1026;
inline constexpr int kHelpTerm = 1027;
inline constexpr int kHelpRepayment = 1028;
inline constexpr int kHelpNotes = 1029;
inline constexpr int kTuning = 1030;
}  // namespace annuity_ids

// The settings section the form and its secondary windows share.
inline constexpr const char* kAnnuitySection = "annudat";

const FormSpec& AnnuityFormSpec();
std::unique_ptr<FormLogic> MakeAnnuityForm();

}  // namespace fa3
