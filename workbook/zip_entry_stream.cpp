/*
 * Delivers the content of one zip entry to a receiver in pieces of at most 64 KiB. StreamEntry
 * refuses encrypted entries and impossible sizes first, finds the packed bytes, then inflates or
 * copies them. Either way it borrows room from the receiver, fills it and hands it over, and a
 * false answer ends the work early. The callback form wraps its sink in a receiver and takes the
 * same path.
 */
#include "workbook/zip_entry_stream.h"

#include <zlib.h>

#include <cstring>
#include <memory>
#include <new>

#include "workbook/workbook_common.h"

namespace fa3::workbook {
namespace {

// Pieces of this size keep the parser busy without holding much.
constexpr std::size_t kPiece = std::size_t{64} << 10;

[[noreturn]] void ThrowUnreadable(const ZipEntry& entry, std::string_view why) {
  ThrowDamaged("Teil \"" + entry.name + "\" nicht lesbar (" + std::string(why) + ")");
}

[[noreturn]] void ThrowImpossibleSize() { ThrowDamaged("Zip-Eintrag mit unmöglicher Größe"); }

// The entry's compressed bytes, found through its local header.
std::string_view PackedBytes(std::string_view file, const ZipEntry& entry) {
  const std::size_t local = entry.local;
  if (local > file.size() || file.size() - local < 30 || LittleEndian(file, local, 4) != 0x04034b50)
    ThrowUnreadable(entry, "lokaler Kopf fehlt");
  // Name and extra field lengths come from the local header, as they may differ from the
  // directory's. With local 100, an 8-byte name and no extra field, data is 138.
  const std::size_t data = local + 30 + LittleEndian(file, local + 26, 2) + LittleEndian(file, local + 28, 2);
  if (data > file.size() || file.size() - data < entry.packed) ThrowUnreadable(entry, "reicht über das Dateiende");
  return file.substr(data, entry.packed);
}

void Inflate(std::string_view packed, const ZipEntry& entry, EntryReceiver& receiver) {
  z_stream z{};
  // Negative window bits select raw deflate: zip entries carry no zlib header.
  if (inflateInit2(&z, -MAX_WBITS) != Z_OK) throw std::bad_alloc();
  // Releases zlib's state on each way out, the throws and the early return included.
  const std::unique_ptr<z_stream, int (*)(z_stream*)> end(&z, inflateEnd);
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.data()));
  z.avail_in = static_cast<uInt>(packed.size());
  std::uint64_t total = 0;
  while (true) {
    z.next_out = reinterpret_cast<Bytef*>(receiver.Room(kPiece));
    z.avail_out = static_cast<uInt>(kPiece);
    const int rc = inflate(&z, Z_NO_FLUSH);
    if (rc == Z_MEM_ERROR) throw std::bad_alloc();
    // The output room is fresh each round, so no progress means the input ran out before the
    // stream's end.
    if (rc == Z_BUF_ERROR) ThrowUnreadable(entry, "Daten abgeschnitten");
    if (rc != Z_OK && rc != Z_STREAM_END) ThrowUnreadable(entry, "Daten fehlerhaft");
    const std::size_t produced = kPiece - z.avail_out;
    total += produced;
    // Checked as the bytes come, not only as declared: a bomb stops here.
    const std::uint64_t consumed = packed.size() - z.avail_in;
    // Tested before Take, so excess bytes never reach the receiver. After 10 consumed bytes at
    // most 10 * 1100 + 4096 = 15096 may have come out.
    if (total > entry.size || total > kMaxPartBytes || total > consumed * kMaxInflateRatio + 4096)
      ThrowImpossibleSize();
    // An early stop skips the final size check below.
    if (produced > 0 && !receiver.Take(produced)) return;
    if (rc == Z_STREAM_END) break;
  }
  if (total != entry.size) ThrowUnreadable(entry, "kürzer als angegeben");
}

}  // namespace

std::uint32_t LittleEndian(std::string_view bytes, std::size_t at, int width) {
  std::uint32_t value = 0;
  // Starts at the highest byte: 34 12 (hex) gives 0x12, then 0x1234. The unsigned cast keeps bytes
  // from 0x80 up from sign-extending.
  for (int i = width - 1; i >= 0; --i)
    value = (value << 8) | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
  return value;
}

bool PlausibleSizes(std::uint64_t packed, std::uint64_t size, std::uint64_t file_size) {
  return packed <= file_size && size <= kMaxPartBytes && size <= packed * kMaxInflateRatio + 4096;
}

void StreamEntry(std::string_view file, const ZipEntry& entry, EntryReceiver& receiver) {
  if ((entry.flags & 0x0001) != 0) ThrowUnreadable(entry, "verschlüsselt");
  if (!PlausibleSizes(entry.packed, entry.size, file.size())) ThrowImpossibleSize();
  const std::string_view packed = PackedBytes(file, entry);
  // A deflated entry with no bytes at all would make inflate report missing input, so it falls
  // through to the copy loop, which then does nothing.
  if (entry.method == 8 && !(entry.size == 0 && packed.empty())) return Inflate(packed, entry, receiver);
  if (entry.method != 0 && entry.method != 8) ThrowUnreadable(entry, "unbekannte Kompression");
  if (entry.packed != entry.size) ThrowImpossibleSize();
  // 150000 stored bytes go out as 65536, 65536 and 18928.
  for (std::size_t at = 0; at < packed.size(); at += kPiece) {
    const std::string_view piece = packed.substr(at, kPiece);
    std::memcpy(receiver.Room(piece.size()), piece.data(), piece.size());
    if (!receiver.Take(piece.size())) return;
  }
}

void StreamEntry(std::string_view file, const ZipEntry& entry, const std::function<bool(std::string_view)>& sink) {
  class Pieces : public EntryReceiver {
   public:
    explicit Pieces(const std::function<bool(std::string_view)>& sink) : sink_(sink) {}
    // The size can be ignored because StreamEntry never asks for more than kPiece. Each piece
    // overwrites the last, so a sink must copy what it wants to keep.
    char* Room(std::size_t) override { return buffer_.get(); }
    bool Take(std::size_t count) override { return sink_(std::string_view(buffer_.get(), count)); }

   private:
    const std::function<bool(std::string_view)>& sink_;
    std::unique_ptr<char[]> buffer_ = std::make_unique<char[]>(kPiece);
  } pieces(sink);
  StreamEntry(file, entry, pieces);
}

}  // namespace fa3::workbook
