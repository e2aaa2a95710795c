#pragma once
#include <memory>

#include "forms/form.h"

namespace fa3 {

namespace payment_schedule_ids {
inline constexpr int kOk = 1;
inline constexpr int kCancel = 2;
inline constexpr int kPrint = 1000;
inline constexpr int kGrid = 1003;
inline constexpr int kResidualChart = 1100;
inline constexpr int kYearsChart = 1101;
}  // namespace payment_schedule_ids

inline constexpr int kScheduleVolumeColumnTwips = 1300;

// The annuity loan month by month, as a grid and as a printout.
class CPaymentScheduleDlg : public FormLogic {
 public:
  const FormSpec& Table() const override;
  void OnOpen(Form& form) override;
  void OnCommand(Form& form, int id) override;
};

const FormSpec& PaymentScheduleDlgSpec();
std::unique_ptr<FormLogic> MakePaymentScheduleDlg();

}  // namespace fa3
