#pragma once
#include <memory>

#include "calc/annuity/stored_loan_ids.h"
#include "forms/form.h"

namespace fa3 {

namespace annuity_tuning_ids {
using namespace stored_loan_ids;      // the stored loan's seven fields
inline constexpr int kCalculate = 1;  // "Rechnen": the default button, the window stays open
inline constexpr int kCancel = 2;
inline constexpr int kRestore = 1000;
inline constexpr int kAnnuity = 1004;
inline constexpr int kResidual = 1010;
inline constexpr int kTheoreticalTerm = 1011;
inline constexpr int kInitialRepayment = 1012;
inline constexpr int kIntro1 = -1;
inline constexpr int kIntro2 = -2;
inline constexpr int kIntro3 = -3;
inline constexpr int kIntro4 = -4;
}  // namespace annuity_tuning_ids

inline constexpr const char* kAnnuityTooSmall = "Annuität zu klein";
inline constexpr const char* kAnnuityNeverRepays = "unendlich (Annuität deckt nicht die Zinsen)";
inline constexpr const char* kNoVolume = "nicht berechenbar (Kreditvolumen <= 0)";

// What-if: another monthly rate than the calculated one.
class CAnnuityTuningDlg : public FormLogic {
 public:
  const FormSpec& Table() const override;
  void OnOpen(Form& form) override;
  void OnCommand(Form& form, int id) override;

 private:
  static void Restore(Form& form);
  static void Calculate(Form& form);
};

const FormSpec& AnnuityTuningDlgSpec();
std::unique_ptr<FormLogic> MakeAnnuityTuningDlg();

}  // namespace fa3
