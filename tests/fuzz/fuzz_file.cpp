// Whole workbook files of any kind through the public entry point, which
// must answer every input with a table or an error text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <variant>

#include "workbook/named_range.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto result =
      fa3::ReadNamedRangeFromBytes(std::string_view(reinterpret_cast<const char*>(data), size), "finaro");
  if (const auto* error = std::get_if<std::string>(&result); error != nullptr && error->empty()) std::abort();
  return 0;
}
