#pragma once

// Zip packages and XML parts for the .xlsx and .ods readers, on liborcus's
// zip archive and SAX parser.  Internal to fa3workbook.

#include <orcus/sax_parser.hpp>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace orcus {
class zip_archive;
class zip_archive_stream_blob;
}  // namespace orcus

namespace fa3::workbook {

class ZipPackage {
 public:
  // Throws Failure if `file` is no readable zip archive; `file` must outlive this.
  explicit ZipPackage(std::string_view file);
  ~ZipPackage();
  ZipPackage(const ZipPackage&) = delete;
  ZipPackage& operator=(const ZipPackage&) = delete;

  // The entry's bytes, nullopt if there is no such entry (names compared
  // exactly, then without regard to ASCII case).
  std::optional<std::string> Read(std::string_view entry) const;

 private:
  std::unique_ptr<orcus::zip_archive_stream_blob> stream_;
  std::unique_ptr<orcus::zip_archive> archive_;
  std::vector<std::string> entries_;
};

// The attributes of the element being opened.  orcus reports them before the
// element itself; values are copied because they may live in a scratch buffer.
class XmlAttributes {
 public:
  void Clear() { count_ = 0; }
  void Add(const orcus::sax::parser_attribute& attribute);
  // By local name, and by prefix unless `prefix` is null.
  const std::string* Get(std::string_view name, const char* prefix = nullptr) const;

 private:
  struct Entry {
    std::string prefix;
    std::string name;
    std::string value;
  };
  std::vector<Entry> entries_;
  std::size_t count_ = 0;
};

// Largest part a package may hold, inflated: far above the sheet of a
// million rows, and low enough that a small bomb cannot exhaust the memory.
inline constexpr std::uint64_t kMaxPartBytes = std::uint64_t{256} << 20;

// Room that Read leaves behind an entry's bytes for ParseXml.
inline constexpr std::size_t kXmlSlack = 64;

[[noreturn]] void ThrowXmlCut();

// liborcus 0.17 aborts on a character reference such as "&#x110000;" that
// names no Unicode character; such a part is refused before it is parsed.
void CheckCharacterReferences(std::string_view xml);

// Counts the open elements for ParseXml and passes every event on.
template <typename Handler>
struct DepthCounter : orcus::sax_handler {
  Handler& handler;
  long depth = 0;
  explicit DepthCounter(Handler& h) : handler(h) {}
  void start_element(const orcus::sax::parser_element& e) {
    ++depth;
    handler.start_element(e);
  }
  void end_element(const orcus::sax::parser_element& e) {
    --depth;
    handler.end_element(e);
  }
  void characters(std::string_view text, bool transient) { handler.characters(text, transient); }
  void attribute(const orcus::sax::parser_attribute& a) { handler.attribute(a); }
};

// Runs orcus's SAX parser over `xml` with `handler`.  The parser of liborcus
// 0.17 can run past the end of a document cut short (inside a tag, a quoted
// value with an entity, a comment), reading beyond the buffer or failing an
// assertion; and it accepts a document whose root element never closes.  So
// the text is followed by characters that end each of those constructs; they
// are parsed only if the document is cut, and then the root is still open and
// the part is refused.  They fit in the capacity that Read reserved; `xml` is
// left as it was.
template <typename Handler>
void ParseXml(std::string& xml, Handler& handler) {
  CheckCharacterReferences(xml);
  const std::size_t size = xml.size();
  xml += "\"'-->]]>?>";
  xml.append(size + kXmlSlack - xml.size(), '>');
  DepthCounter<Handler> counter(handler);
  try {
    orcus::sax_parser<DepthCounter<Handler>> parser(xml.data(), xml.size(), counter);
    parser.parse();
  } catch (...) {
    xml.resize(size);
    throw;
  }
  xml.resize(size);
  if (counter.depth != 0) ThrowXmlCut();
}

// A whole number attribute such as a repeat count; `fallback` if absent or
// malformed, `limit` if larger.
std::uint64_t ParseCount(const std::string* text, std::uint64_t fallback, std::uint64_t limit);

// "_x000D_" escapes of Office Open XML texts, decoded.
std::string DecodeOoxmlEscapes(std::string text);

}  // namespace fa3::workbook
