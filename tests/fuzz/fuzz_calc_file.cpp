// Calculation files of every calculator through the file decoder.  The input
// is the file's extension, a line feed, then the file's bytes ("anu\n...").
// Whatever the bytes, the decoder fills the document or names the reason,
// and a document it filled is saved again and reads back the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <variant>

#include "app/calc_file.h"
#include "app/catalogue.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::size_t end = input.find('\n');
  if (end == std::string_view::npos || end > 8) return 0;
  const fa3::CatalogueEntry* entry = fa3::FindByFileName("x." + std::string(input.substr(0, end)));
  if (entry == nullptr) return 0;
  const std::string_view bytes = input.substr(end + 1);
  const auto form = entry->makeForm();
  const auto doc = fa3::NewDocument(*entry);
  if (const auto error = fa3::DecodeDocument(bytes, *doc, &form->Table())) {
    if (error->empty()) std::abort();
    return 0;
  }
  // Texts came from code page 1252, so they encode again.
  const auto encoded = fa3::EncodeDocument(*doc);
  const auto* again = std::get_if<std::string>(&encoded);
  if (again == nullptr) std::abort();
  const auto back = fa3::NewDocument(*entry);
  if (fa3::DecodeDocument(*again, *back)) std::abort();
  const auto reencoded = fa3::EncodeDocument(*back);
  const auto* same = std::get_if<std::string>(&reencoded);
  if (same == nullptr || *same != *again) std::abort();
  return 0;
}
