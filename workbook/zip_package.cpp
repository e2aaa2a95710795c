/*
 * Reads a zip archive's central directory once, at construction, into a table of entries, and
 * serves lookups and streaming from it. The constructor finds the end record, follows it to the
 * directory and checks each entry's sizes, so one impossible entry rejects the whole package.
 * Stream and ReadPrefix look a name up with Find and pass the entry to StreamEntry, which reads
 * from the same file view.
 */
#include "workbook/zip_package.h"

#include "workbook/workbook_common.h"

namespace fa3::workbook {
namespace {

constexpr std::uint32_t kLocalSignature = 0x04034b50;
constexpr std::uint32_t kCentralSignature = 0x02014b50;
constexpr std::uint32_t kEndSignature = 0x06054b50;
constexpr std::size_t kEndRecord = 22;
constexpr std::size_t kCentralRecord = 46;

[[noreturn]] void ThrowNoArchive(std::string_view why) {
  ThrowDamaged("Zip-Archiv nicht lesbar (" + std::string(why) + ")");
}

// The end of central directory record: the last signature from which the
// record and its comment reach exactly to the end of the file (a comment may
// itself hold the signature), else the last one found.
std::optional<std::size_t> FindEndOfDirectory(std::string_view file) {
  if (file.size() < kEndRecord) return std::nullopt;
  // The comment length is a 16-bit field, so the record cannot start further back than this.
  const std::size_t lowest = file.size() > kEndRecord + 0xFFFF ? file.size() - kEndRecord - 0xFFFF : 0;
  std::optional<std::size_t> last;
  // The test precedes the decrement, so lowest itself is still tried and no wrapped index is used,
  // even when lowest is 0.
  for (std::size_t at = file.size() - kEndRecord + 1; at-- > lowest;) {
    if (LittleEndian(file, at, 4) != kEndSignature) continue;
    // In a 122-byte file, a signature at 95 with a 5-byte comment fits: 95 + 22 + 5 = 122.
    if (at + kEndRecord + LittleEndian(file, at + 20, 2) == file.size()) return at;
    if (!last) last = at;
  }
  return last;
}

// Signature bytes inside compressed data mean nothing: only the directory
// says where entries are.  Every declared size, the local header's too, must
// be one a real entry of this file can have.
void CheckLocalSizes(std::string_view file, const ZipEntry& entry) {
  const std::size_t local = entry.local;
  // A missing local header passes here and is refused only when the entry is streamed. Sizes of
  // zero, as written when a data descriptor follows the data, pass too.
  if (local <= file.size() && file.size() - local >= 30 && LittleEndian(file, local, 4) == kLocalSignature &&
      !PlausibleSizes(LittleEndian(file, local + 18, 4), LittleEndian(file, local + 22, 4), file.size()))
    ThrowDamaged("Zip-Eintrag mit unmöglicher Größe");
}

}  // namespace

ZipPackage::ZipPackage(std::string_view file) : file_(file) {
  const auto end = FindEndOfDirectory(file);
  if (!end) ThrowNoArchive("Verzeichnis fehlt");
  const std::size_t count = LittleEndian(file, *end + 10, 2);
  std::size_t at = LittleEndian(file, *end + 16, 4);
  entries_.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    // Checked each round, since both the count and the step to the next record come from the file
    // and may lead past its end.
    if (at > file.size() || file.size() - at < kCentralRecord || LittleEndian(file, at, 4) != kCentralSignature)
      ThrowNoArchive("Verzeichnis fehlerhaft");
    ZipEntry entry;
    entry.flags = static_cast<std::uint16_t>(LittleEndian(file, at + 8, 2));
    entry.method = static_cast<std::uint16_t>(LittleEndian(file, at + 10, 2));
    entry.packed = LittleEndian(file, at + 20, 4);
    entry.size = LittleEndian(file, at + 24, 4);
    entry.local = LittleEndian(file, at + 42, 4);
    const std::size_t name_size = LittleEndian(file, at + 28, 2);
    if (file.size() - at - kCentralRecord < name_size) ThrowNoArchive("Verzeichnis fehlerhaft");
    entry.name.assign(file.substr(at + kCentralRecord, name_size));
    if (!PlausibleSizes(entry.packed, entry.size, file.size())) ThrowDamaged("Zip-Eintrag mit unmöglicher Größe");
    CheckLocalSizes(file, entry);
    entries_.push_back(std::move(entry));
    // Name, extra field and comment follow the fixed part. From 1000, an 11-byte name and nothing
    // else lead to 1057.
    at += kCentralRecord + name_size + LittleEndian(file, at + 30, 2) + LittleEndian(file, at + 32, 2);
  }
}

const ZipEntry* ZipPackage::Find(std::string_view name) const {
  const ZipEntry* found = nullptr;
  // No early exit: of several entries with the same name the last one wins, here and in the
  // case-blind pass. An exact match beats a case-blind one wherever it stands.
  for (const ZipEntry& entry : entries_)
    if (entry.name == name) found = &entry;
  if (found != nullptr) return found;
  const std::string wanted = FoldCase(name);
  for (const ZipEntry& entry : entries_)
    if (FoldCase(entry.name) == wanted) found = &entry;
  return found;
}

// False means only that the name is unknown. A sink that stops early still yields true, and damage
// throws.
bool ZipPackage::Stream(std::string_view name, const std::function<bool(std::string_view)>& sink) const {
  const ZipEntry* entry = Find(name);
  if (entry == nullptr) return false;
  StreamEntry(file_, *entry, sink);
  return true;
}

bool ZipPackage::Stream(std::string_view name, EntryReceiver& receiver) const {
  const ZipEntry* entry = Find(name);
  if (entry == nullptr) return false;
  StreamEntry(file_, *entry, receiver);
  return true;
}

std::optional<std::string> ZipPackage::ReadPrefix(std::string_view name, std::size_t limit) const {
  std::string bytes;
  const bool found = Stream(name, [&bytes, limit](std::string_view piece) {
    // The subtraction cannot wrap, as the stream stops once limit is reached. With limit 100000
    // the first piece adds 65536 bytes and the second 34464.
    bytes.append(piece.substr(0, limit - bytes.size()));
    return bytes.size() < limit;
  });
  if (!found) return std::nullopt;
  return bytes;
}

}  // namespace fa3::workbook
