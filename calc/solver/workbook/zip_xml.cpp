#include "calc/solver/workbook/zip_xml.h"

#include <orcus/zip_archive.hpp>
#include <orcus/zip_archive_stream.hpp>

#include <charconv>
#include <exception>

#include "calc/solver/workbook/workbook_common.h"

namespace fa3::workbook {

namespace {

std::uint32_t Le(std::string_view bytes, std::size_t at, int width) {
  std::uint32_t value = 0;
  for (int i = width - 1; i >= 0; --i)
    value = (value << 8) | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
  return value;
}

// The end of central directory record: the last signature from which the
// record and its comment reach exactly to the end of the file (a comment may
// itself hold the signature), else the last one found.
std::optional<std::size_t> FindEndOfDirectory(std::string_view file) {
  constexpr std::size_t kRecord = 22;
  if (file.size() < kRecord) return std::nullopt;
  const std::size_t lowest = file.size() > kRecord + 0xFFFF ? file.size() - kRecord - 0xFFFF : 0;
  std::optional<std::size_t> last;
  for (std::size_t at = file.size() - kRecord + 1; at-- > lowest;) {
    if (Le(file, at, 4) != 0x06054b50) continue;
    if (at + kRecord + Le(file, at + 20, 2) == file.size()) return at;
    if (!last) last = at;
  }
  return last;
}

// liborcus allocates an entry's declared size before inflating it; a few
// kilobytes could claim gigabytes.  Every size that the central directory
// and the local headers of its entries declare must fit in the file when
// packed, be one that deflate can reach (about 1:1032) and stay below
// kMaxPartBytes.  The zip is walked by its central directory, as zip readers
// do: the bytes of compressed data may hold anything, signatures too.  A file
// without a readable directory is left to liborcus to refuse.
void CheckDeclaredSizes(std::string_view file) {
  const auto plausible = [&file](std::uint64_t packed, std::uint64_t unpacked) {
    return packed <= file.size() && unpacked <= kMaxPartBytes && unpacked <= packed * 1100 + 4096;
  };
  const auto end = FindEndOfDirectory(file);
  if (!end) return;
  const std::size_t entries = Le(file, *end + 10, 2);
  std::size_t at = Le(file, *end + 16, 4);
  for (std::size_t i = 0; i < entries; ++i) {
    if (at > file.size() || file.size() - at < 46 || Le(file, at, 4) != 0x02014b50) return;
    if (!plausible(Le(file, at + 20, 4), Le(file, at + 24, 4))) ThrowDamaged("Zip-Eintrag mit unmöglicher Größe");
    const std::size_t local = Le(file, at + 42, 4);
    if (local <= file.size() && file.size() - local >= 30 && Le(file, local, 4) == 0x04034b50 &&
        !plausible(Le(file, local + 18, 4), Le(file, local + 22, 4)))
      ThrowDamaged("Zip-Eintrag mit unmöglicher Größe");
    at += 46 + Le(file, at + 28, 2) + Le(file, at + 30, 2) + Le(file, at + 32, 2);
  }
}

}  // namespace

ZipPackage::ZipPackage(std::string_view file) {
  CheckDeclaredSizes(file);
  try {
    stream_ = std::make_unique<orcus::zip_archive_stream_blob>(reinterpret_cast<const std::uint8_t*>(file.data()),
                                                               file.size());
    archive_ = std::make_unique<orcus::zip_archive>(stream_.get());
    archive_->load();
    const std::size_t count = archive_->get_file_entry_count();
    entries_.reserve(count);
    for (std::size_t i = 0; i < count; ++i) entries_.emplace_back(archive_->get_file_entry_name(i));
  } catch (const Failure&) {
    throw;
  } catch (const std::bad_alloc&) {
    throw;
  } catch (const std::exception& e) {
    ThrowDamaged(std::string("Zip-Archiv nicht lesbar (") + e.what() + ")");
  }
}

ZipPackage::~ZipPackage() = default;

std::optional<std::string> ZipPackage::Read(std::string_view entry) const {
  const std::string* found = nullptr;
  for (const std::string& name : entries_)
    if (name == entry) found = &name;
  if (found == nullptr) {
    const std::string wanted = FoldCase(entry);
    for (const std::string& name : entries_)
      if (FoldCase(name) == wanted) found = &name;
  }
  if (found == nullptr) return std::nullopt;
  std::vector<unsigned char> bytes;
  try {
    if (!archive_->read_file_entry(*found, bytes)) return std::nullopt;
  } catch (const std::bad_alloc&) {
    throw;
  } catch (const std::exception& e) {
    ThrowDamaged("Teil \"" + *found + "\" nicht lesbar (" + e.what() + ")");
  }
  // liborcus ends every entry it reads with a NUL of its own.
  if (!bytes.empty() && bytes.back() == 0) bytes.pop_back();
  std::string text;
  text.reserve(bytes.size() + kXmlSlack);
  text.assign(bytes.begin(), bytes.end());
  return text;
}

void ThrowXmlCut() { ThrowDamaged("XML-Teil unvollständig"); }

void CheckCharacterReferences(std::string_view xml) {
  for (std::size_t at = xml.find("&#"); at != std::string_view::npos; at = xml.find("&#", at + 2)) {
    const std::size_t end = xml.find(';', at + 2);
    if (end == std::string_view::npos) return;  // the parser reports that itself
    std::string_view body = xml.substr(at + 2, end - at - 2);
    int base = 10;
    if (!body.empty() && body.front() == 'x') {
      base = 16;
      body.remove_prefix(1);
    }
    std::uint32_t value = 0;
    const auto [ptr, ec] = std::from_chars(body.data(), body.data() + body.size(), value, base);
    if (body.empty() || body.size() > 8 || ec != std::errc() || ptr != body.data() + body.size() || value > 0x10FFFF)
      ThrowDamaged("ungültiger Zeichenverweis im XML-Teil");
  }
}

void XmlAttributes::Add(const orcus::sax::parser_attribute& attribute) {
  if (count_ == entries_.size()) entries_.emplace_back();
  Entry& entry = entries_[count_++];
  entry.prefix.assign(attribute.ns);
  entry.name.assign(attribute.name);
  entry.value.assign(attribute.value);
}

const std::string* XmlAttributes::Get(std::string_view name, const char* prefix) const {
  for (std::size_t i = 0; i < count_; ++i) {
    const Entry& entry = entries_[i];
    if (entry.name == name && (prefix == nullptr || entry.prefix == prefix)) return &entry.value;
  }
  return nullptr;
}

std::uint64_t ParseCount(const std::string* text, std::uint64_t fallback, std::uint64_t limit) {
  if (text == nullptr || text->empty()) return fallback;
  std::uint64_t value = 0;
  const auto [ptr, ec] = std::from_chars(text->data(), text->data() + text->size(), value);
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
      if (ec == std::errc() && ptr == text.data() + i + 6) {
        AppendUtf8(out, unit);
        i += 6;
        continue;
      }
    }
    out += text[i];
  }
  return out;
}

}  // namespace fa3::workbook
