#pragma once
#include <span>
#include <string>
#include <vector>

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

// Reads the fields in order, applies the check kind and returns each field's
// converted text (first comma turned into a full stop); the texts shown in
// the form stay as typed. The numbers are then LenientDecimal/LenientWhole
// of the returned texts.
std::vector<std::string> ReadCheckedFields(Form& form, CheckKind kind, std::span<const int> ids,
                                           int messageField = kPlausibilityField);

// A whole-number field (a term in years or months) given a fraction ("10,5")
// is said so, in the check kind's place (the message box, or the message
// field), and the function returns true: the calculation then does not run,
// rather than cut the fraction away unseen.
bool ReportFraction(Form& form, CheckKind kind, std::span<const int> wholeIds, int messageField = kPlausibilityField);

// The message for a fraction in the field labelled `label`.
std::string FractionMessage(const std::string& label, const std::string& text);

}  // namespace fa3
