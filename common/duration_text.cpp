/*
 * Splits a month count by twelve into German text, spelled out or abbreviated.
 */
#include "common/duration_text.h"

namespace fa3 {

// Division truncates toward zero: -14 gives "-1 Jahre -2 Monate".
std::string YearsAndMonthsText(int32_t months) {
  const int32_t years = months / 12;
  const int32_t rest = months % 12;
  return std::to_string(years) + (years == 1 ? " Jahr " : " Jahre ") + std::to_string(rest) +
         (rest == 1 ? " Monat" : " Monate");
}

std::string YearsAndMonthsShort(int32_t months) {
  return std::to_string(months / 12) + " J. " + std::to_string(months % 12) + " M.";
}

}  // namespace fa3
