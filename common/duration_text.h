#pragma once
// A count of months written as years and months.
#include <cstdint>
#include <string>

namespace fa3 {

// "39 Jahre 8 Monate", "30 Jahre 0 Monate", "1 Jahr 1 Monat"
std::string YearsAndMonthsText(int32_t months);
// The same for a narrow column: "39 J. 8 M."
std::string YearsAndMonthsShort(int32_t months);

}  // namespace fa3
