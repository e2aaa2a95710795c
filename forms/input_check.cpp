/*
 * Checks the texts of input fields and reports bad ones in the message field or a message box, as
 * the check kind says. ReadCheckedFields reports but doesn't stop: offending texts are converted
 * and returned like the others, in the order of the ids. ReportFraction ends at the first fraction
 * and tells its caller through the return value.
 */
#include "forms/input_check.h"

#include <cmath>

#include "common/number_text.h"

namespace fa3 {

std::vector<std::string> ReadCheckedFields(Form& form, CheckKind kind, std::span<const int> ids, int messageField) {
  // The verdict starts as OK and the loop can only turn it bad, so a later good field doesn't hide
  // an earlier bad one. With ResettingStatusLine the last field's verdict remains.
  if (kind == CheckKind::StatusLine) form.SetText(messageField, kStatusOk);
  std::vector<std::string> converted;
  converted.reserve(ids.size());
  for (const int id : ids) {
    const std::string text = form.Text(id);
    switch (kind) {
      case CheckKind::StatusLine:
        if (ContainsForbidden(text, kForbiddenSetA)) form.SetText(messageField, kStatusBad);
        break;
      case CheckKind::MessageBox:
        if (ContainsForbidden(text, kForbiddenSetB)) form.Message(kMessageBoxBad);
        break;
      case CheckKind::ResettingStatusLine:
        form.SetText(messageField, ContainsForbidden(text, kForbiddenSetA) ? kResettingBad : "");
        break;
    }
    converted.push_back(CommaToPoint(text));
  }
  return converted;
}

std::string FractionMessage(const std::string& label, const std::string& text) {
  std::string name = label;
  while (!name.empty() && (name.back() == ':' || name.back() == ' ')) name.pop_back();
  const std::string where = name.empty() ? std::string() : "bei „" + name + "“ ";
  return "Fehlerhafte Eingabe! Bitte geben Sie " + where + "eine ganze Zahl ein (nicht „" + text + "“).";
}

bool ReportFraction(Form& form, CheckKind kind, std::span<const int> wholeIds, int messageField) {
  for (const int id : wholeIds) {
    const std::string text = form.Text(id);
    const double value = ToDecimal(text);
    // 10.5 differs from its truncated 10 and is reported, 10.0 passes. NaN is unequal even to
    // itself, so without the first test it would be reported as a fraction.
    if (!std::isfinite(value) || value == std::trunc(value)) continue;
    const ControlSpec* control = form.Table().Find(id);
    const std::string message = FractionMessage(control ? control->label : std::string(), text);
    if (kind == CheckKind::MessageBox)
      form.Message(message);
    else
      form.SetText(messageField, message);
    return true;
  }
  return false;
}

}  // namespace fa3
