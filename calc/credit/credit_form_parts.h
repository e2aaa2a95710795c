#pragma once
// What the credit and leasing forms share: the layout of their rows and the
// verdicts of the credit limits.
#include <string>
#include <vector>

#include "forms/form.h"

namespace fa3 {

// Field columns of a form: labels at x 10, fields at `fieldX`, 110 wide.
struct CreditLayout {
  int fieldX = 105;
  int buttonX = 250;
  int buttonWidth = 80;

  ControlSpec Input(int id, const char* label, int y, unsigned extra = 0) const;
  ControlSpec Shown(int id, ControlKind kind, const char* label, int y, unsigned flags) const;
  ControlSpec Result(int id, const char* label, int y) const;
  // Plausibility and notes: 225 wide, label at x 10.
  ControlSpec Plausibility(int y, int height) const;
  ControlSpec Notes(int y) const;
  ControlSpec Button(int id, const char* caption, int y, int height = 20, unsigned flags = 0) const;
};

// Lines joined by CR LF, then an empty line and "Online Support: <address>".
std::string WithSupportLine(const std::vector<std::string>& lines);

// The limits the installment credits share.
std::string AmountLimitMessage();  // volume above 100000
std::string TermLimitMessage();    // term above 120 months

inline constexpr double kCreditVolumeLimit = 100000.0;
inline constexpr int kCreditTermLimit = 120;
inline constexpr const char* kLimitResult = "?";

inline constexpr const char* kBalloonText =
    "Ballon - Finanzierungen werden in dieser Release leider noch nicht unterstützt.";

}  // namespace fa3
