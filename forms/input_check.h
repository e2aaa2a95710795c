#pragma once
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "common/number_text.h"
#include "forms/form.h"

namespace fa3 {

enum class CheckKind {
  StatusLine,           // set A, verdict in the plausibility field
  MessageBox,           // set B, one message box per offending field
  ResettingStatusLine,  // set A, each field overwrites the message field
};

inline constexpr int kPlausibilityField = 1014;

inline constexpr const char* kStatusOk = "OK!";
inline constexpr const char* kStatusBad = "Fehlerhafte Eingabe >>ungültige Daten<<";
inline constexpr const char* kMessageBoxBad = "Fehlerhafte Eingabe!";
inline constexpr const char* kResettingBad = "Fehlerhafte Eingabe! Zahlen nicht erkannt.";

// The kind of number a control holds, by its flags; a field without one
// reads as a rate does, with a single point as the decimal point.
NumberKind KindOf(const ControlSpec* control);
// A field's text read by its kind (see ReadNumberText).
NumberReading ReadField(const Form& form, int id);

// Reads the fields in order, applies the check kind and returns each field's
// converted text (grouping gone, the comma a full stop); the texts shown in
// the form stay as typed. The numbers are then LenientDecimal/LenientWhole
// of the returned texts.
std::vector<std::string> ReadCheckedFields(Form& form, CheckKind kind, std::span<const int> ids,
                                           int messageField = kPlausibilityField);

// Before a calculation: the first of the fields whose text is no number in
// either form ("1,000.50"), or a whole-number field (kWholeInput) given a
// fraction, is named with its text in the check kind's place, and the
// function returns true: nothing is calculated.
enum class FractionRule { Refuse, Allow };  // Allow: the calculator judges a fraction itself
bool RefuseUnreadable(Form& form, CheckKind kind, std::span<const int> ids, int messageField = kPlausibilityField,
                      FractionRule fractions = FractionRule::Refuse);

// The message for a text in the field labelled `label` that is no number.
std::string NotANumberMessage(const std::string& label, const std::string& text);

// A text typed or pasted into a digits-only field (kDigitsOnly): why the
// field keeps `before` instead, or nothing when it takes `after`. Such a
// field holds whole units; a German number ("5.000,00") is one, a fraction or
// a stray character is refused, unless the text held one already (a figure
// the program wrote, being edited).
std::optional<std::string> DigitsOnlyRefusal(const ControlSpec& control, const std::string& before,
                                             const std::string& after);

// A whole-number field (a term in years or months) given a fraction ("10,5")
// is said so, in the check kind's place (the message box, or the message
// field), and the function returns true: the calculation then does not run,
// rather than cut the fraction away unseen.
bool ReportFraction(Form& form, CheckKind kind, std::span<const int> wholeIds, int messageField = kPlausibilityField);

// The message for a fraction in the field labelled `label`.
std::string FractionMessage(const std::string& label, const std::string& text);

}  // namespace fa3
