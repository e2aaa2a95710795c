#pragma once
#include <memory>

#include "forms/form.h"

namespace fa3 {

namespace variable_rate_ids {
inline constexpr int kYes = 1;
inline constexpr int kNo = 2;
inline constexpr int kOffer = 1003;
}  // namespace variable_rate_ids

// Offers the online calculation of credits with variable rates and
// repayments; "Ja" opens the product's web site and leaves the offer open.
class CVariableRateDlg : public FormLogic {
 public:
  const FormSpec& Table() const override;
  void OnOpen(Form& form) override;
  void OnCommand(Form& form, int id) override;
};

const FormSpec& VariableRateDlgSpec();
std::unique_ptr<FormLogic> MakeVariableRateDlg();

}  // namespace fa3
