#pragma once
// Texts the securities forms share.

#include <string>

namespace fa3 {

// The plausibility line of a search that gave up at its limit.
inline constexpr const char* kYieldLimitLine = "Rendite über 1000000 % p.a. nicht berechenbar";

// "Berechnung ungültig!", the reason, the refusal, an empty line and the
// support contact, joined by CR LF.
std::string RefusalMessage(const std::string& reason);

}  // namespace fa3
