// The BIFF8 record stream of an .xls workbook, without its compound file.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <string_view>

#include "workbook/readers.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    (void)fa3::workbook::ReadBiff8(std::string_view(reinterpret_cast<const char*>(data), size), "finaro");
  } catch (const std::exception&) {
  }
  return 0;
}
