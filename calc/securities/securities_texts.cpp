#include "calc/securities/securities_texts.h"

#include "common/product.h"

namespace fa3 {

std::string RefusalMessage(const std::string& reason) {
  return "Berechnung ungültig!\r\n" + reason +
         "\r\nFinaro läßt keine Renditeberechnung auf dieser Grundlage zu.\r\n\r\nOnline Support: " +
         product::kSupportEmail;
}

}  // namespace fa3
