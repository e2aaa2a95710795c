#pragma once

// Packs files into a zip archive, uncompressed so that the fuzzer mutates
// the XML parts themselves rather than deflate streams; the tests also pack
// entries that lie about their sizes.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace fa3::fuzz {

inline std::uint32_t Crc32(const std::string& data) {
  std::uint32_t crc = 0xFFFFFFFFu;
  for (const char c : data) {
    crc ^= static_cast<unsigned char>(c);
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

inline void Put16(std::string& out, std::uint32_t v) {
  out += static_cast<char>(v & 0xFF);
  out += static_cast<char>((v >> 8) & 0xFF);
}
inline void Put32(std::string& out, std::uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}

// An entry as packed: `packed` holds its bytes as stored (method 0) or
// deflated (method 8); `size` is the inflated size it declares.
struct ZipPart {
  std::string name;
  std::string packed;
  std::uint16_t method = 0;
  std::uint32_t size = 0;
};

// `data` as a deflate stream of uncompressed blocks: a valid deflated entry
// without a compressor.
inline std::string DeflateUncompressed(const std::string& data) {
  std::string out;
  std::size_t at = 0;
  do {
    const std::size_t length = data.size() - at < 0xFFFF ? data.size() - at : 0xFFFF;
    out += static_cast<char>(at + length == data.size() ? 1 : 0);
    Put16(out, static_cast<std::uint32_t>(length));
    Put16(out, static_cast<std::uint32_t>(~length & 0xFFFF));
    out += data.substr(at, length);
    at += length;
  } while (at < data.size());
  return out;
}

inline std::string Zip(const std::vector<ZipPart>& parts) {
  std::string out;
  std::string directory;
  for (const ZipPart& part : parts) {
    const std::string& name = part.name;
    const auto offset = static_cast<std::uint32_t>(out.size());
    const std::uint32_t crc = Crc32(part.packed);  // the reader does not check it
    const auto packed = static_cast<std::uint32_t>(part.packed.size());
    const auto name_size = static_cast<std::uint32_t>(name.size());
    Put32(out, 0x04034b50);
    Put16(out, 20);
    Put16(out, 0);
    Put16(out, part.method);
    Put32(out, 0);
    Put32(out, crc);
    Put32(out, packed);
    Put32(out, part.size);
    Put16(out, name_size);
    Put16(out, 0);
    out += name;
    out += part.packed;
    Put32(directory, 0x02014b50);
    Put16(directory, 20);
    Put16(directory, 20);
    Put16(directory, 0);
    Put16(directory, part.method);
    Put32(directory, 0);
    Put32(directory, crc);
    Put32(directory, packed);
    Put32(directory, part.size);
    Put16(directory, name_size);
    Put32(directory, 0);  // extra and comment lengths
    Put32(directory, 0);  // disk and internal attributes
    Put32(directory, 0);  // external attributes
    Put32(directory, offset);
    directory += name;
  }
  const auto directory_offset = static_cast<std::uint32_t>(out.size());
  out += directory;
  Put32(out, 0x06054b50);
  Put32(out, 0);
  Put16(out, static_cast<std::uint32_t>(parts.size()));
  Put16(out, static_cast<std::uint32_t>(parts.size()));
  Put32(out, static_cast<std::uint32_t>(directory.size()));
  Put32(out, directory_offset);
  Put16(out, 0);
  return out;
}

inline std::string StoredZip(const std::vector<std::pair<std::string, std::string>>& files) {
  std::vector<ZipPart> parts;
  for (const auto& [name, data] : files) parts.push_back({name, data, 0, static_cast<std::uint32_t>(data.size())});
  return Zip(parts);
}

}  // namespace fa3::fuzz
