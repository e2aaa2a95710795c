/*
 * Words the refusal of a yield and puts it on the form, the fixed text in the yield field and the
 * reason in the plausibility field. Only the yield field is passed in, as the plausibility field
 * has one shared id.
 */
#include "calc/securities/securities_texts.h"

#include "common/number_text.h"
#include "common/product.h"
#include "forms/input_check.h"

namespace fa3 {

std::string RefusalMessage(const std::string& reason) {
  return "Berechnung ungültig!\r\n" + reason +
         "\r\nFinaro läßt keine Renditeberechnung auf dieser Grundlage zu.\r\n\r\nOnline Support: " +
         product::kSupportEmail;
}

void RefuseYield(Form& form, int yieldField, const std::string& reason) {
  form.SetText(yieldField, kNotComputable);
  form.SetText(kPlausibilityField, RefusalMessage(reason));
}

}  // namespace fa3
