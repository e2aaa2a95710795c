#pragma once

namespace fa3 {

// The windows that show the stored loan show it in the same seven fields.
namespace stored_loan_ids {
inline constexpr int kVolume = 1039;
inline constexpr int kPayoutRate = 1040;
inline constexpr int kNominalRate = 1041;
inline constexpr int kTerm = 1042;
inline constexpr int kRepayment = 1018;
inline constexpr int kRate = 1020;
inline constexpr int kStoredResidual = 1021;
}  // namespace stored_loan_ids

}  // namespace fa3
