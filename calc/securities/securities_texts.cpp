#include "calc/securities/securities_texts.h"

#include <cmath>

#include "common/number_text.h"
#include "common/product.h"

namespace fa3 {

std::string RefusalMessage(const std::string& reason) {
  return "Berechnung ungültig!\r\n" + reason +
         "\r\nFinaro läßt keine Renditeberechnung auf dieser Grundlage zu.\r\n\r\n" +
         "Online Support: " + product::kSupportEmail;
}

std::string YieldText(double yield) { return std::isfinite(yield) ? FormatResult("%.2f", yield) : kYieldNotComputable; }

}  // namespace fa3
