/*
 * Builds the control rows and the limit messages that credit forms put into their tables and
 * verdict fields. The row helpers derive label and field positions from the columns in
 * CreditLayout and a y given by the caller, and they keep no state. The messages are assembled as
 * plain text; testing the limits is left to the forms.
 */
#include "calc/credit/credit_form_parts.h"

#include "common/product.h"

namespace fa3 {

// The label starts at x 10 and is fieldX - 15 wide, so it ends 5 units before the field: with
// fieldX 105 it runs from 10 to 100.
ControlSpec CreditLayout::Input(int id, const char* label, int y, unsigned extra) const {
  return {id, ControlKind::Edit, label, {fieldX, y, 110, 12}, kRightAligned | extra, {10, y + 2, fieldX - 15, 10}};
}

ControlSpec CreditLayout::Shown(int id, ControlKind kind, const char* label, int y, unsigned flags) const {
  return {id, kind, label, {fieldX, y, 110, 12}, flags, {10, y + 2, fieldX - 15, 10}};
}

ControlSpec CreditLayout::Result(int id, const char* label, int y) const {
  return Shown(id, ControlKind::Result, label, y, kReadOnly | kBorder | kRightAligned);
}

// The id is fixed, so a form that writes its verdict through its own constant needs that constant
// to be 1014.
ControlSpec CreditLayout::Plausibility(int y, int height) const {
  return {1014,
          ControlKind::Result,
          "Plausibilität:",
          {fieldX + 2, y, 225, height},
          kReadOnly | kBorder | kMultiLine | kVScroll,
          {10, y + 2, fieldX - 15, 10}};
}

ControlSpec CreditLayout::Notes(int y) const {
  return {1015,
          ControlKind::Edit,
          "Anmerkungen:",
          {fieldX + 2, y, 225, 45},
          kMultiLine | kVScroll | kWantReturn | kTextInput,
          {10, y + 2, fieldX - 15, 10}};
}

ControlSpec CreditLayout::Button(int id, const char* caption, int y, int height, unsigned flags) const {
  return {id, ControlKind::Button, caption, {buttonX, y, buttonWidth, height}, flags, {}};
}

// The lines "A" and "B" give "A", "B", an empty line and the support line, with no line break at
// the end.
std::string WithSupportLine(const std::vector<std::string>& lines) {
  std::string text;
  for (const auto& line : lines) text += line + "\r\n";
  return text + "\r\nOnline Support: " + product::kSupportEmail;
}

// The 100000 in the text is not taken from kCreditVolumeLimit; change both together.
std::string AmountLimitMessage() {
  return WithSupportLine(
      {"Kreditvolumen größer 100000 [Währungseinheiten]", "Finaro läßt keine Ratenkredite dieser Größenordnung zu.",
       "Kontaktieren Sie das Finaro Team, falls Sie ein", "größeres Volumen für diese Berechnung benötigen."});
}

std::string TermLimitMessage() {
  return WithSupportLine({"Laufzeit größer 10 Jahre [120 Monate]",
                          "Finaro läßt keine Ratenkredite größerer Laufzeiten zu.",
                          "Kontaktieren Sie das Finaro Team, falls Sie eine", "längerfristige Lösung benötigen."});
}

}  // namespace fa3
