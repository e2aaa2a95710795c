// The content.xml part of an .ods package, in a fixed uncompressed package.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>

#include "workbook/readers.h"
#include "tests/fuzz/stored_zip.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string zip =
      fa3::fuzz::StoredZip({{"mimetype", "application/vnd.oasis.opendocument.spreadsheet"},
                            {"content.xml", std::string(reinterpret_cast<const char*>(data), size)}});
  try {
    (void)fa3::workbook::ReadOds(zip, "finaro");
  } catch (const std::exception&) {
  }
  return 0;
}
