/*
 * Declares the loan statistics window with its control ids, its chart scale and the texts shown
 * when a figure or bar has no proper value.
 */
#pragma once
#include <memory>

#include "forms/form.h"

namespace fa3 {

namespace loan_statistics_ids {
inline constexpr int kOk = 1;
inline constexpr int kCancel = 2;
inline constexpr int kSumOfRates = 1004;
inline constexpr int kRepaidVolume = 1010;
inline constexpr int kRatio = 1011;
inline constexpr int kTheoreticalTerm = 1012;
inline constexpr int kMessageLine = 1013;
inline constexpr int kChart = 1027;
}  // namespace loan_statistics_ids

// Right edge of the longest bar; the other lengths are scaled to it and cut off at it.
inline constexpr int kFullBar = 500;  // pixels
// Used for a negative residual when the other bars fit the scale.
inline constexpr const char* kResidualBarInvalid =
    "Eingabedaten ungültig -> Darstellung der Restschuld fehlerhaft. Bitte eine gültige Berechnung durchführen!";
inline constexpr const char* kBarsOutOfScale =
    "Eingabedaten ungültig -> Balken nicht maßstabsgetreu darstellbar. Bitte eine gültige Berechnung durchführen!";
// Replaces the ratio when volume and residual are equal.
inline constexpr const char* kRatioUndefined = "nicht definiert (keine Tilgung)";
inline constexpr const char* kRateNeverRepays = "unendlich (Rate deckt nicht die Zinsen)";

// The last calculation in proportion: sums, ratio, theoretical term and a bar chart.
class CLoanStatisticsDlg : public FormLogic {
 public:
  const FormSpec& Table() const override;
  void OnOpen(Form& form) override;
};

const FormSpec& LoanStatisticsDlgSpec();
std::unique_ptr<FormLogic> MakeLoanStatisticsDlg();

}  // namespace fa3
