#pragma once

// A push XML parser over expat: the document is fed in pieces as it is
// inflated and the handler hears of each element as it is read.  Names are
// split at the prefix as written ("table:table-cell" -> ns "table", name
// "table-cell"); namespaces are not resolved, the formats read fix their
// prefixes.  Internal to fa3workbook.

#include <cstddef>
#include <cstdint>
#include <exception>
#include <optional>
#include <string_view>
#include <vector>

struct XML_ParserStruct;

namespace fa3::workbook {

struct XmlName {
  std::string_view ns;  // the prefix, empty if there is none
  std::string_view name;
};

XmlName SplitXmlName(const char* qualified);

// The attributes of the element being opened; valid during StartElement only.
class XmlAttributes {
 public:
  explicit XmlAttributes(const char** pairs) : pairs_(pairs) {}
  // By local name, and by prefix unless `prefix` is null.
  std::optional<std::string_view> Get(std::string_view name, const char* prefix = nullptr) const;

 private:
  const char** pairs_;
};

class XmlHandler {
 public:
  virtual ~XmlHandler() = default;
  virtual void StartElement(const XmlName& element, const XmlAttributes& attributes) = 0;
  virtual void EndElement(const XmlName& element) = 0;
  // Text in pieces; entities are already replaced.
  virtual void Characters(std::string_view text) = 0;
};

// No workbook part nests its elements this deep; a deeper part is refused
// before the parser's stack of open elements grows with it.
inline constexpr int kMaxXmlDepth = 500;
// The input the parser may hold unparsed, waiting for the end of one tag,
// comment or other piece of markup: room for the longest text a cell may
// have and the tag around it.  Beyond it the part is refused.
inline constexpr std::size_t kMaxUnparsedXmlBytes = (std::size_t{16} << 20) + (std::size_t{1} << 20);

class XmlPushParser {
 public:
  explicit XmlPushParser(XmlHandler& handler);
  ~XmlPushParser();
  XmlPushParser(const XmlPushParser&) = delete;
  XmlPushParser& operator=(const XmlPushParser&) = delete;

  // Parses the next piece.  Malformed XML throws Failure; what the handler
  // throws comes out here.
  void Feed(std::string_view piece);
  // Or without a copy: the parser's own room for the next `size` bytes, then
  // how many of them were filled.
  char* Room(std::size_t size);
  void Filled(std::size_t count);
  // The document ends here: a document cut short is damaged.
  void Finish();

 private:
  void Parse(std::string_view piece, bool last);
  // Throws for a parse that failed: the handler's exception or the damage.
  void Check(bool ok, bool last);
  // Runs a handler call; an exception stops the parser and waits for Parse.
  template <typename Call>
  static void Guarded(void* self, Call call);
  // Notes that the parser got as far as the current event.
  void Reached();
  // Refuses a piece of markup that has grown beyond kMaxUnparsedXmlBytes.
  void CheckHeld() const;
  // Bytes expat holds unparsed.
  std::uint64_t Pending() const { return fed_ - reached_; }
  // Hands the gathered bytes to expat.
  void FlushGathered();

  XmlHandler& handler_;
  XML_ParserStruct* parser_;
  std::exception_ptr failure_;
  int depth_ = 0;
  // Bytes given to the parser, and where its last event began.
  std::uint64_t fed_ = 0;
  std::uint64_t reached_ = 0;
  // While a long piece of markup is unfinished, new bytes are gathered here
  // and handed on once they are as many as expat holds: expat scans the
  // unfinished piece from its start at every call.
  std::vector<char> gathered_;
  std::size_t gathered_size_ = 0;
  bool gathering_ = false;  // the last Room was in gathered_
};

}  // namespace fa3::workbook
