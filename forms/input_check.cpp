/*
 * Reads the number fields of a form by their kind and tells the user about entries that cannot be
 * used. ReadField is the common base: it joins a control's text with the kind taken from its
 * flags. The checks then either report and carry on, handing back the converted texts, or stop at
 * the first bad field and return true. CheckKind decides whether a message goes to a box or to a
 * status field.
 */
#include "forms/input_check.h"

#include <cmath>

#include "common/number_text.h"

namespace fa3 {

// An unknown control, or one with neither flag, is read as a percentage, so "3.500" is 3.5 there,
// while an amount would group it as 3500.
NumberKind KindOf(const ControlSpec* control) {
  if (control && (control->flags & kAmountInput)) return NumberKind::Amount;
  if (control && (control->flags & kWholeInput)) return NumberKind::Whole;
  return NumberKind::Percent;
}

NumberReading ReadField(const Form& form, int id) {
  return ReadNumberText(form.Text(id), KindOf(form.Table().Find(id)));
}

// Reports but does not stop: each id gets its converted text, in the order given, even after a
// complaint. Callers can therefore match the results to their fields by position.
std::vector<std::string> ReadCheckedFields(Form& form, CheckKind kind, std::span<const int> ids, int messageField) {
  // Set before the loop, so one bad field replaces it and later good fields do not bring it back.
  if (kind == CheckKind::StatusLine) form.SetText(messageField, kStatusOk);
  std::vector<std::string> converted;
  converted.reserve(ids.size());
  for (const int id : ids) {
    // Blanks that group digits ("5 000") are no forbidden blank.
    const std::string text = ReadField(form, id).converted;
    switch (kind) {
      case CheckKind::StatusLine:
        if (ContainsForbidden(text, kForbiddenSetA)) form.SetText(messageField, kStatusBad);
        break;
      case CheckKind::MessageBox:
        if (ContainsForbidden(text, kForbiddenSetB)) form.Message(kMessageBoxBad);
        break;
      case CheckKind::ResettingStatusLine:
        // Written anew for each field, so the line ends up with the outcome of the last one.
        form.SetText(messageField, ContainsForbidden(text, kForbiddenSetA) ? kResettingBad : "");
        break;
    }
    converted.push_back(text);
  }
  return converted;
}

namespace {

// A label without its colon: "Laufzeit in Jahren" for "Laufzeit in Jahren:".
std::string FieldName(const std::string& label) {
  std::string name = label;
  while (!name.empty() && (name.back() == ':' || name.back() == ' ')) name.pop_back();
  return name;
}

// "bei „Laufzeit in Jahren“ ", empty without a label.
std::string AtField(const std::string& label) {
  const std::string name = FieldName(label);
  // The blank at the end belongs to the phrase, so the sentence around it has no double blank when
  // there is no label.
  return name.empty() ? std::string() : "bei „" + name + "“ ";
}

std::string LabelOf(const Form& form, int id) {
  const ControlSpec* control = form.Table().Find(id);
  return control ? control->label : std::string();
}

bool HasFraction(const NumberReading& reading) {
  const double value = LenientDecimal(reading.converted);
  // NaN is unequal even to itself and would pass for a fraction without the finite test.
  return std::isfinite(value) && value != std::trunc(value);
}

void Refuse(Form& form, CheckKind kind, int messageField, const std::string& message) {
  if (kind == CheckKind::MessageBox)
    form.Message(message);
  else
    form.SetText(messageField, message);
}

}  // namespace

std::string FractionMessage(const std::string& label, const std::string& text) {
  return "Fehlerhafte Eingabe! Bitte geben Sie " + AtField(label) + "eine ganze Zahl ein (nicht „" + text + "“).";
}

std::string NotANumberMessage(const std::string& label, const std::string& text) {
  return "Fehlerhafte Eingabe! Bitte geben Sie " + AtField(label) +
         "eine Zahl ein, etwa 1.234,56 oder 1234.56 (nicht „" + text + "“).";
}

bool RefuseUnreadable(Form& form, CheckKind kind, std::span<const int> ids, int messageField,
                      FractionRule fractions) {
  for (const int id : ids) {
    const NumberReading reading = ReadField(form, id);
    const bool whole = fractions == FractionRule::Refuse && KindOf(form.Table().Find(id)) == NumberKind::Whole;
    // Malformed text comes first, since the fraction test needs a usable converted value. The
    // message quotes the text as typed, not as converted.
    if (reading.malformed)
      Refuse(form, kind, messageField, NotANumberMessage(LabelOf(form, id), form.Text(id)));
    else if (whole && HasFraction(reading))
      Refuse(form, kind, messageField, FractionMessage(LabelOf(form, id), form.Text(id)));
    else
      continue;
    return true;
  }
  return false;
}

std::optional<std::string> DigitsOnlyRefusal(const ControlSpec& control, const std::string& before,
                                             const std::string& after) {
  // Ranks a text from 0 (whole or still being typed) through 1 (a fraction) to 2 (no number).
  auto rank = [&control](const std::string& text) {
    switch (CheckWholeEntry(text, KindOf(&control))) {
      case WholeEntry::Whole:
      case WholeEntry::Unfinished:
        return 0;
      case WholeEntry::Fraction:
        return 1;
      case WholeEntry::NotANumber:
        break;
    }
    return 2;
  };
  const int now = rank(after);
  // Only a change for the worse is refused. A field already holding a fraction can still be edited
  // to another fraction or a whole number, so the user can correct it step by step.
  if (now <= rank(before)) return std::nullopt;
  const std::string name = FieldName(control.label);
  const std::string field = name.empty() ? std::string("Das Feld") : "„" + name + "“";
  if (now == 1) return field + " nimmt nur ganze Zahlen: „" + after + "“ wurde nicht übernommen.";
  return field + " nimmt nur Zahlen wie 5.000 oder 5000: „" + after + "“ wurde nicht übernommen.";
}

// Tests the given ids whatever their flags say, so the caller must pass only fields meant to be
// whole.
bool ReportFraction(Form& form, CheckKind kind, std::span<const int> wholeIds, int messageField) {
  for (const int id : wholeIds) {
    if (!HasFraction(ReadField(form, id))) continue;
    Refuse(form, kind, messageField, FractionMessage(LabelOf(form, id), form.Text(id)));
    return true;
  }
  return false;
}

}  // namespace fa3
