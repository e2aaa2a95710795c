/*
 * Turns a calculation document into bytes and back, and wraps both directions in German messages
 * for the user. Saving walks the class's fileOrder, converts each text to code page 1252, checks
 * it and appends prefix and bytes; opening walks the same list with a cursor over the input. The
 * bytes hold no names or kinds, so both walks must keep the same order and the same rule for the
 * optional tail. An empty optional means success.
 */
#include "app/calc_file.h"

#include <cstdint>
#include <map>
#include <new>

#include "common/atomic_file.h"
#include "common/cp1252.h"
#include "common/file_error.h"

namespace fa3 {
namespace {

// Low byte first: 300 (0x012C) in two bytes gives 2C 01. Higher bits are dropped, so the caller
// picks a width that fits.
void PutLe(std::string& out, uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
}

// A cursor over borrowed bytes; the buffer must outlive it and the views it hands out.
class Reader {
 public:
  explicit Reader(std::string_view b) : b_(b) {}
  bool Take(size_t n, std::string_view& out) {
    // pos_ never passes the size, so this subtraction cannot wrap, while pos_ + n could where
    // size_t has 32 bits. A failed take moves nothing.
    if (b_.size() - pos_ < n) return false;
    out = b_.substr(pos_, n);
    pos_ += n;
    return true;
  }
  bool Le(int bytes, uint32_t& v) {
    std::string_view s;
    if (!Take(static_cast<size_t>(bytes), s)) return false;
    v = 0;
    // From the last byte down: 2C 01 becomes 0x01, then 0x012C = 300.
    for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(s[static_cast<size_t>(i)]);
    return true;
  }
  bool AtEnd() const { return pos_ == b_.size(); }

 private:
  std::string_view b_;
  size_t pos_ = 0;
};

// A field as the user knows it: by its label on the form, else by its place in the file.
std::string FieldName(const MemberSpec& m, size_t position, const FormSpec* form) {
  const ControlSpec* c = form ? form->Find(m.control) : nullptr;
  std::string label;
  for (size_t i = 0; c && i < c->label.size(); ++i) {
    if (c->label[i] == '&' && i + 1 < c->label.size()) ++i;  // an access key's mark; "&&" is one "&"
    label += c->label[i];
  }
  while (!label.empty() && (label.back() == ':' || label.back() == ' ')) label.pop_back();
  if (!label.empty()) return "Das Feld \"" + label + "\"";
  return "Das " + std::to_string(position) + ". Feld";
}

// Bytes of code page 1252 that no text of a field holds: control characters
// (a notes field keeps its tabs and line breaks, a line its tabs) and the five
// unassigned codes. The writer refuses them and the reader with them.
bool Unusual(unsigned char c, TextShape shape) {
  if (c == '\t' || (shape == TextShape::Notes && (c == '\r' || c == '\n'))) return false;
  return c < 0x20 || c == 0x7F || c == 0x81 || c == 0x8D || c == 0x8F || c == 0x90 || c == 0x9D;
}

// The first byte of `raw` its field does not hold, or npos.
size_t FirstUnusual(std::string_view raw, TextShape shape) {
  for (size_t i = 0; i < raw.size(); ++i)
    if (Unusual(static_cast<unsigned char>(raw[i]), shape)) return i;
  return std::string_view::npos;
}

// A character the user cannot see, by its name.
std::string UnusualName(unsigned char c) {
  if (c == '\r' || c == '\n') return "Zeilenumbruch";
  static constexpr char kHex[] = "0123456789ABCDEF";
  return std::string("Steuerzeichen U+00") + kHex[c >> 4] + kHex[c & 0xF];
}

bool TailEmpty(const CalcDocument& doc) {
  const auto& order = doc.Class().fileOrder;
  // With no optional tail the loop has no rounds and the result is true; EncodeDocument then
  // leaves off zero members. A selection in the tail makes it false, as a number has no empty
  // state.
  for (size_t i = order.size() - doc.Class().optionalTail; i < order.size(); ++i)
    if (order[i].kind != MemberKind::Text || !doc.Text(order[i].name).empty()) return false;
  return true;
}

}  // namespace

std::string LengthPrefix(size_t length) {
  std::string out;
  // 255 marks a longer form, so a one-byte length ends at 254.
  if (length < 0xFF) {
    PutLe(out, static_cast<uint32_t>(length), 1);
  } else if (length < 0xFFFE) {
    out += '\xFF';
    PutLe(out, static_cast<uint32_t>(length), 2);
  } else {
    // 0xFFFE belongs here too, because the reader refuses that value as a two-byte length. 65534
    // becomes FF FF FF FE FF 00 00.
    out += '\xFF';
    PutLe(out, 0xFFFF, 2);
    PutLe(out, static_cast<uint32_t>(length), 4);
  }
  return out;
}

std::variant<std::string, Unencodable> EncodeDocument(const CalcDocument& doc) {
  std::string out;
  const auto& order = doc.Class().fileOrder;
  // A file without the later texts reads as before, in older versions too.
  const size_t written = order.size() - (TailEmpty(doc) ? doc.Class().optionalTail : 0);
  for (size_t i = 0; i < written; ++i) {
    const MemberSpec& m = order[i];
    if (m.kind == MemberKind::Selection) {
      PutLe(out, static_cast<uint32_t>(doc.Selection(m.name)), 4);
      continue;
    }
    const std::string& text = doc.Text(m.name);
    // Converted before the size is taken: the prefix counts 1252 bytes, not UTF-8 bytes, so "ü"
    // counts as one.
    const auto bytes = Utf8ToCp1252(text);
    if (!bytes) return Unencodable{std::string(m.name), m.control, FirstUnencodable(text)};
    if (const size_t at = FirstUnusual(*bytes, m.shape); at != std::string::npos)
      return Unencodable{std::string(m.name), m.control, UnusualName(static_cast<unsigned char>((*bytes)[at]))};
    out += LengthPrefix(bytes->size());
    out += *bytes;
  }
  return out;
}

std::optional<std::string> DecodeDocument(std::string_view bytes, CalcDocument& doc, const FormSpec* form) {
  Reader r(bytes);
  // Values wait here until the whole input has passed, which keeps the document untouched on an
  // error. A name listed twice in fileOrder, such as m_strYear12 in CFADoc8, keeps its last text.
  std::map<std::string_view, std::string> texts;
  std::map<std::string_view, int32_t> selections;
  size_t position = 0;
  const DocumentClass& cls = doc.Class();
  for (const auto& m : cls.fileOrder) {
    // A file written before the later texts ends here; they stay empty.
    if (cls.optionalTail > 0 && position == cls.fileOrder.size() - cls.optionalTail && r.AtEnd()) {
      // Only an end exactly at the first tail member counts. CFADoc17 has 32 members and a tail of
      // 8, so that is position 24; an input ending after 25 members is unreadable. The empty texts
      // replace what the document held.
      for (size_t i = position; i < cls.fileOrder.size(); ++i) texts[cls.fileOrder[i].name] = "";
      break;
    }
    ++position;
    const std::string unreadable =
        "Die Datei ist unvollständig oder beschädigt.\n" + FieldName(m, position, form) + " kann nicht gelesen werden.";
    if (m.kind == MemberKind::Selection) {
      uint32_t v = 0;
      if (!r.Le(4, v)) return unreadable;
      selections[m.name] = static_cast<int32_t>(v);
      continue;
    }
    uint32_t len = 0;
    if (!r.Le(1, len)) return unreadable;
    // A first byte below 0xFF is the length itself. Otherwise len is reused, each wider read
    // replacing it.
    if (len == 0xFF) {
      if (!r.Le(2, len)) return unreadable;
      if (len == 0xFFFF) {
        if (!r.Le(4, len)) return unreadable;
      } else if (len == 0xFFFE) {
        return "Die Datei ist beschädigt.\n" + FieldName(m, position, form) +
               " enthält eine Textform, die Finaro nicht lesen kann.";
      }
    }
    std::string_view raw;
    // len comes from the file and can be close to 4 GB; Take compares it with what is left before
    // anything is copied.
    if (!r.Take(len, raw)) return unreadable;
    if (FirstUnusual(raw, m.shape) != std::string_view::npos) return unreadable;
    texts[m.name] = Cp1252ToUtf8(raw);
  }
  // Classes without `checked` ignore extra bytes after the last field.
  if (cls.checked && !r.AtEnd()) return "Die Datei ist unvollständig oder beschädigt.\nNach dem letzten Feld folgen weitere Daten.";
  for (auto& [name, text] : texts) doc.SetText(name, std::move(text));
  for (const auto& [name, value] : selections) doc.SetSelection(name, value);
  return std::nullopt;
}

std::string UnencodableMessage(const Unencodable& u, const std::string& label) {
  return "Das Zeichen \"" + u.character + "\" im Feld \"" + (label.empty() ? u.member : label) +
         "\" kann in einer Finaro Datei nicht gespeichert werden.\n"
         "Bitte ändern Sie den Text und speichern Sie erneut.";
}

std::optional<std::string> SaveDocumentFile(const std::string& path, const CalcDocument& doc, const FormSpec* form) {
  auto encoded = EncodeDocument(doc);
  // Encoding is complete before the path is touched, so a refused character leaves an existing
  // file as it was.
  if (const auto* u = std::get_if<Unencodable>(&encoded)) {
    const ControlSpec* c = form ? form->Find(u->control) : nullptr;
    return UnencodableMessage(*u, c ? c->label : std::string());
  }
  return WriteFileAtomically(path, std::get<std::string>(encoded));
}

std::optional<std::string> LoadDocumentFile(const std::string& path, CalcDocument& doc, const FormSpec* form) {
  const std::string named = "Die Datei " + QuotedName(path);
  // Reading and decoding allocate by the size of the file, so running out of memory is turned into
  // a message here.
  try {
    std::string reason;
    const auto bytes = ReadRegularFile(path, kMaxCalcFileBytes, &reason);
    if (!bytes) return named + " kann nicht geöffnet werden:\n" + reason;
    if (auto err = DecodeDocument(*bytes, doc, form)) return QuotedName(path) + ":\n" + *err;
  } catch (const std::bad_alloc&) {
    return named + " kann nicht geöffnet werden:\nDer Arbeitsspeicher reicht nicht aus.";
  }
  return std::nullopt;
}

}  // namespace fa3
