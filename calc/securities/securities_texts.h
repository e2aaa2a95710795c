#pragma once
// Texts the securities forms share, and the refusal of a yield.

#include <string>

#include "forms/form.h"

namespace fa3 {

// The plausibility line of a search that gave up at its limit.
inline constexpr const char* kYieldLimitLine = "Rendite über 1000000 % p.a. nicht berechenbar";

// "Berechnung ungültig!", the reason, the refusal, an empty line and the
// support contact, joined by CR LF.
std::string RefusalMessage(const std::string& reason);

// The yield field shows that it cannot be computed, the plausibility field why.
void RefuseYield(Form& form, int yieldField, const std::string& reason);

}  // namespace fa3
