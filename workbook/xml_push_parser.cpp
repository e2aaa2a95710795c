/*
 * Feeds XML to expat piece by piece and turns its C callbacks into calls of an XmlHandler. Bytes
 * enter through Feed, or through Room followed by Filled, and Finish closes the document.
 * Callbacks run inside expat, so a handler's exception is stored in failure_, stops the parser and
 * is rethrown by Check once expat has returned. fed_ and reached_ measure how much markup is still
 * unfinished; that amount decides when new bytes are gathered instead of parsed and when the
 * document is refused.
 */
#include "workbook/xml_push_parser.h"

#include <expat.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <new>
#include <string>

#include "workbook/workbook_common.h"

namespace fa3::workbook {

// The result points into `qualified` and lives no longer than it. The split is at the first colon:
// "a:b:c" gives "a" and "b:c".
XmlName SplitXmlName(const char* qualified) {
  // One pass: this runs for every element and attribute of a large sheet.
  const char* colon = nullptr;
  const char* end = qualified;
  for (; *end != '\0'; ++end)
    if (*end == ':' && colon == nullptr) colon = end;
  if (colon == nullptr) return {{}, std::string_view(qualified, static_cast<std::size_t>(end - qualified))};
  return {std::string_view(qualified, static_cast<std::size_t>(colon - qualified)),
          std::string_view(colon + 1, static_cast<std::size_t>(end - colon - 1))};
}

std::optional<std::string_view> XmlAttributes::Get(std::string_view name, const char* prefix) const {
  // expat passes names and values in turn, ended by a null pointer.
  for (const char** pair = pairs_; *pair != nullptr; pair += 2) {
    // Compared in place: this runs for every cell of a large sheet.
    const char* qualified = pair[0];
    const char* local = std::strchr(qualified, ':');
    local = local != nullptr ? local + 1 : qualified;
    // The second test requires the name to end here too, so "id" does not match "idx".
    if (std::strncmp(local, name.data(), name.size()) != 0 || local[name.size()] != '\0') continue;
    if (prefix != nullptr) {
      // An attribute without a prefix has length 0 and matches the empty prefix. For "tab:x" and
      // prefix "table" the first three characters agree, but prefix[3] is 'l', so it is passed
      // over.
      const std::size_t length = local == qualified ? 0 : static_cast<std::size_t>(local - qualified - 1);
      if (std::strncmp(qualified, prefix, length) != 0 || prefix[length] != '\0') continue;
    }
    return std::string_view(pair[1]);
  }
  return std::nullopt;
}

template <typename Call>
void XmlPushParser::Guarded(void* self, Call call) {
  auto* parser = static_cast<XmlPushParser*>(self);
  if (parser->failure_) return;  // expat may call on a little after a stop
  parser->Reached();
  try {
    call(parser->handler_);
  } catch (...) {
    // Exceptions must not cross expat's C frames.
    parser->failure_ = std::current_exception();
    // XML_FALSE makes the stop final; the parser cannot be resumed.
    XML_StopParser(parser->parser_, XML_FALSE);
  }
}

XmlPushParser::XmlPushParser(XmlHandler& handler) : handler_(handler), parser_(XML_ParserCreate(nullptr)) {
  if (parser_ == nullptr) throw std::bad_alloc();
  XML_SetUserData(parser_, this);
  XML_SetElementHandler(
      parser_,
      [](void* self, const XML_Char* name, const XML_Char** attributes) {
        auto* parser = static_cast<XmlPushParser*>(self);
        Guarded(self, [&](XmlHandler& h) {
          // The root element is level 1, so level 500 is accepted and 501 refused before the
          // handler sees it.
          if (++parser->depth_ > kMaxXmlDepth)
            ThrowDamaged("XML-Teil tiefer als " + std::to_string(kMaxXmlDepth) + " Ebenen verschachtelt");
          h.StartElement(SplitXmlName(name), XmlAttributes(attributes));
        });
      },
      [](void* self, const XML_Char* name) {
        auto* parser = static_cast<XmlPushParser*>(self);
        Guarded(self, [&](XmlHandler& h) {
          --parser->depth_;
          h.EndElement(SplitXmlName(name));
        });
      });
  XML_SetCharacterDataHandler(parser_, [](void* self, const XML_Char* text, int size) {
    Guarded(self, [&](XmlHandler& h) { h.Characters(std::string_view(text, static_cast<std::size_t>(size))); });
  });
  // Comments, processing instructions and the like: only how far they reach.
  XML_SetDefaultHandlerExpand(parser_, [](void* self, const XML_Char*, int) {
    auto* parser = static_cast<XmlPushParser*>(self);
    if (!parser->failure_) parser->Reached();
  });
  // No workbook part declares entities; refusing them rules out entity
  // bombs whatever expat's own limits are.
  XML_SetEntityDeclHandler(parser_, [](void* self, const XML_Char*, int, const XML_Char*, int, const XML_Char*,
                                       const XML_Char*, const XML_Char*, const XML_Char*) {
    Guarded(self, [](XmlHandler&) { ThrowDamaged("Entitätsdeklaration im XML-Teil"); });
  });
}

XmlPushParser::~XmlPushParser() { XML_ParserFree(parser_); }

void XmlPushParser::Feed(std::string_view piece) {
  // Bytes gathered earlier come first in the document, so they must go to expat before the new
  // piece.
  FlushGathered();
  // expat takes lengths as int, so larger pieces are split.
  while (piece.size() > INT_MAX / 2) {
    Parse(piece.substr(0, INT_MAX / 2), false);
    piece.remove_prefix(INT_MAX / 2);
  }
  Parse(piece, false);
}

void XmlPushParser::Finish() {
  FlushGathered();
  Parse({}, true);
}

namespace {
// From this much unfinished markup on, new bytes are gathered.
constexpr std::uint64_t kGatherFrom = std::uint64_t{1} << 20;
}  // namespace

char* XmlPushParser::Room(std::size_t size) {
  size = std::min<std::size_t>(size, INT_MAX / 2);
  // Once bytes are gathered, later ones must queue behind them, or expat would get them out of
  // order.
  gathering_ = gathered_size_ > 0 || Pending() > kGatherFrom;
  if (gathering_) {
    // gathered_.size() is the room available, gathered_size_ the part in use. Growing may move the
    // buffer and invalidate a pointer from an earlier call.
    if (gathered_.size() - gathered_size_ < size) gathered_.resize(gathered_size_ + size);
    return gathered_.data() + gathered_size_;
  }
  void* room = XML_GetBuffer(parser_, static_cast<int>(size));
  // Check throws whenever ok is false, so a null pointer is not returned.
  if (room == nullptr) Check(false, false);  // stopped, or out of memory
  return static_cast<char*>(room);
}

void XmlPushParser::Filled(std::size_t count) {
  if (gathering_) {
    gathered_size_ += count;
    CheckHeld();
    // Waiting for as many bytes as expat holds doubles the piece each time: 2 MB, 4, 8, 16. The
    // repeated scans together then stay proportional to its length.
    if (gathered_size_ >= Pending()) FlushGathered();
    return;
  }
  // Counted before parsing, so that reached_, moved by the callbacks, stays at or below fed_ and
  // Pending does not wrap.
  fed_ += count;
  Check(XML_ParseBuffer(parser_, static_cast<int>(count), XML_FALSE) == XML_STATUS_OK, false);
  CheckHeld();
}

void XmlPushParser::FlushGathered() {
  if (gathered_size_ == 0) return;
  const std::size_t size = gathered_size_;
  // Cleared before Parse, which adds the same bytes to fed_; CheckHeld would otherwise count them
  // twice.
  gathered_size_ = 0;
  Parse(std::string_view(gathered_.data(), size), false);
  // The swap releases the memory, which clear() would keep. While a long piece is still open the
  // buffer stays for reuse.
  if (gathered_size_ == 0 && Pending() <= kGatherFrom) std::vector<char>().swap(gathered_);
}

void XmlPushParser::Parse(std::string_view piece, bool last) {
  fed_ += piece.size();
  Check(XML_Parse(parser_, piece.data(), static_cast<int>(piece.size()), last ? XML_TRUE : XML_FALSE) == XML_STATUS_OK,
        last);
  CheckHeld();
}

void XmlPushParser::Reached() {
  const XML_Index at = XML_GetCurrentByteIndex(parser_);
  // expat returns -1 when it has no position. The index is where the event begins, so its own
  // markup counts as pending until the next event.
  if (at > 0) reached_ = static_cast<std::uint64_t>(at);
}

void XmlPushParser::CheckHeld() const {
  // Everything since the last event is markup not yet complete, which expat
  // keeps whole; its text is handed on in pieces and counts as events.
  if (Pending() + gathered_size_ > kMaxUnparsedXmlBytes)
    ThrowDamaged("XML-Teil mit einem Element oder Eintrag von mehr als " +
                 std::to_string(kMaxUnparsedXmlBytes >> 20) + " MB");
}

void XmlPushParser::Check(bool ok, bool last) {
  if (ok) return;
  // Goes first, because expat itself would merely report that parsing was aborted and the real
  // cause would be lost.
  if (failure_) std::rethrow_exception(failure_);
  const XML_Error error = XML_GetErrorCode(parser_);
  if (error == XML_ERROR_NO_MEMORY) throw std::bad_alloc();
  // At the end of the input these errors mean that the document was cut short.
  if (last && (error == XML_ERROR_NO_ELEMENTS || error == XML_ERROR_UNCLOSED_TOKEN || error == XML_ERROR_PARTIAL_CHAR ||
               error == XML_ERROR_UNCLOSED_CDATA_SECTION))
    ThrowDamaged("XML-Teil unvollständig");
  // expat counts lines from 1 but columns from 0, hence the + 1.
  ThrowDamaged("XML-Teil fehlerhaft in Zeile " + std::to_string(XML_GetCurrentLineNumber(parser_)) + ", Spalte " +
               std::to_string(XML_GetCurrentColumnNumber(parser_) + 1));
}

}  // namespace fa3::workbook
