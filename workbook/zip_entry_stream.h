#pragma once

// The bytes of one zip entry, stored or deflated, handed on in pieces as they
// are inflated, so that no part is ever held whole.  Internal to fa3workbook.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace fa3::workbook {

// An entry as the central directory describes it.
struct ZipEntry {
  std::string name;
  std::uint16_t flags = 0;
  std::uint16_t method = 0;  // 0 stored, 8 deflated
  std::uint32_t packed = 0;  // compressed size
  std::uint32_t size = 0;    // inflated size
  std::uint32_t local = 0;   // offset of the local header
};

// Largest part a package may hold, inflated: above the content of a
// million-row sheet.  Parts are streamed, so this bounds the time a small
// bomb can take, not the memory.
inline constexpr std::uint64_t kMaxPartBytes = std::uint64_t{1} << 30;

// Deflate reaches about 1:1032 at best; more is a lie or a bomb.
inline constexpr std::uint64_t kMaxInflateRatio = 1100;

// Reads a little-endian number of `width` bytes; `bytes` must hold them.
std::uint32_t LittleEndian(std::string_view bytes, std::size_t at, int width);

// Whether an entry may declare these sizes in a file of `file_size` bytes.
bool PlausibleSizes(std::uint64_t packed, std::uint64_t size, std::uint64_t file_size);

// Where an entry's bytes go.  The receiver lends the room they are inflated
// into (a parser's own buffer, so that nothing is copied on the way), then
// takes them.
class EntryReceiver {
 public:
  virtual ~EntryReceiver() = default;
  // Room for up to `size` bytes.
  virtual char* Room(std::size_t size) = 0;
  // The first `count` bytes of the room are filled; false stops the stream.
  virtual bool Take(std::size_t count) = 0;
};

// Hands the entry's bytes to `receiver` in order; stops early once it
// returns false.  The inflated bytes may never exceed the declared size, the
// ratio bound or kMaxPartBytes, and must come to the declared size in the
// end; otherwise the workbook is damaged (Failure).
void StreamEntry(std::string_view file, const ZipEntry& entry, EntryReceiver& receiver);
// The same, in pieces of a buffer of its own.
void StreamEntry(std::string_view file, const ZipEntry& entry, const std::function<bool(std::string_view)>& sink);

}  // namespace fa3::workbook
