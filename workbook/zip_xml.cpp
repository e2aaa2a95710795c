/*
 * Feeds XML parts of a package to the push parser and decodes number and text values found in
 * them. ParseXmlPart lends the parser's own buffer to the inflater and closes the document after
 * the last piece. The two text helpers stand alone and keep no state.
 */
#include "workbook/zip_xml.h"

#include <charconv>

#include "workbook/workbook_common.h"

namespace fa3::workbook {

bool ParseXmlPart(const ZipPackage& zip, std::string_view part, XmlHandler& handler) {
  // Inflated straight into the parser's buffer.
  class IntoParser : public EntryReceiver {
   public:
    explicit IntoParser(XmlHandler& handler) : parser(handler) {}
    char* Room(std::size_t size) override { return parser.Room(size); }
    bool Take(std::size_t count) override {
      parser.Filled(count);
      return true;
    }
    XmlPushParser parser;
  } into(handler);
  const bool found = zip.Stream(part, into);
  // Reached only after the whole part passed its size checks, because damage throws out of Stream.
  if (found) into.parser.Finish();
  return found;
}

std::uint64_t ParseCount(std::optional<std::string_view> text, std::uint64_t fallback, std::uint64_t limit) {
  if (!text || text->empty()) return fallback;
  std::uint64_t value = 0;
  const auto [ptr, ec] = std::from_chars(text->data(), text->data() + text->size(), value);
  // With limit 1000, "12" gives 12 and "5000" gives 1000, as does a number too big for 64 bits;
  // "12a" and "-1" give the fallback.
  if (ec == std::errc::result_out_of_range) return limit;
  if (ec != std::errc() || ptr != text->data() + text->size()) return fallback;
  return value > limit ? limit : value;
}

std::string DecodeOoxmlEscapes(std::string text) {
  if (text.find("_x") == std::string::npos) return text;
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '_' && i + 6 < text.size() && text[i + 1] == 'x' && text[i + 6] == '_') {
      std::uint32_t unit = 0;
      const auto [ptr, ec] = std::from_chars(text.data() + i + 2, text.data() + i + 6, unit, 16);
      // All four characters must be hex digits; otherwise the underscore is copied as plain text.
      if (ec == std::errc() && ptr == text.data() + i + 6) {
        AppendUtf8(out, unit);
        // Together with the loop's own step this passes the closing underscore, so it cannot open
        // another escape: "_x005F_x000D_" becomes "_x000D_".
        i += 6;
        continue;
      }
    }
    out += text[i];
  }
  return out;
}

}  // namespace fa3::workbook
