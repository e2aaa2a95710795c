// The OLE2 compound file around an Excel 97-2003 workbook, opened by libgsf.

#include "workbook/ole2_container.h"

#include <gsf/gsf-infile-msole.h>
#include <gsf/gsf-infile.h>
#include <gsf/gsf-input-memory.h>
#include <gsf/gsf-input.h>
#include <gsf/gsf-utils.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <mutex>

#include "workbook/workbook_common.h"

namespace fa3::workbook {
namespace {

std::uint32_t Byte(std::string_view data, std::size_t at) { return static_cast<unsigned char>(data[at]); }
std::uint16_t U16(std::string_view data, std::size_t at) {
  return static_cast<std::uint16_t>(Byte(data, at) | (Byte(data, at + 1) << 8));
}
std::uint32_t U32(std::string_view data, std::size_t at) {
  return U16(data, at) | (std::uint32_t{U16(data, at + 2)} << 16);
}

struct GObjectDeleter {
  void operator()(void* object) const {
    if (object != nullptr) g_object_unref(object);
  }
};
template <typename T>
using GPtr = std::unique_ptr<T, GObjectDeleter>;

// libgsf 1.14 builds the root entry's left and right siblings without a
// parent and never frees them.  The root may have no siblings, so such a
// directory is refused before libgsf sees it.  The root is the first entry of
// the directory's first sector, named in the header; a header libgsf cannot
// use is left to libgsf to refuse.
void CheckRootEntry(std::string_view file) {
  constexpr std::size_t kHeaderSize = 512;
  constexpr std::uint32_t kNoStream = 0xFFFFFFFFu;
  if (file.size() < kHeaderSize) return;
  const std::string_view header = file.substr(0, kHeaderSize);
  const std::uint16_t shift = U16(header, 0x1E);
  if (shift < 7 || shift > 20) return;
  const std::uint64_t at = (std::uint64_t{U32(header, 0x30)} + 1) << shift;
  if (at > file.size() || file.size() - at < 128) return;
  const std::string_view root = file.substr(static_cast<std::size_t>(at), 128);
  if (U32(root, 0x44) != kNoStream || U32(root, 0x48) != kNoStream)
    ThrowDamaged("Verzeichnis der Verbunddatei fehlerhaft");
}

}  // namespace

std::string WorkbookStream(std::string_view file) {
  CheckRootEntry(file);
  static std::once_flag init;
  std::call_once(init, [] { gsf_init(); });
  GPtr<GsfInput> input(
      gsf_input_memory_new(reinterpret_cast<const guint8*>(file.data()), static_cast<gsf_off_t>(file.size()), FALSE));
  if (!input) ThrowDamaged("Verbunddatei nicht lesbar");
  GError* error = nullptr;
  GPtr<GsfInfile> ole(gsf_infile_msole_new(input.get(), &error));
  if (!ole) {
    std::string detail = error != nullptr && error->message != nullptr ? std::string(error->message)
                                                                       : std::string("Verbunddatei nicht lesbar");
    if (error != nullptr) g_error_free(error);
    ThrowDamaged(detail);
  }
  if (error != nullptr) g_error_free(error);
  int found = -1;
  const int children = gsf_infile_num_children(ole.get());
  for (const char* wanted : {"workbook", "book"}) {
    for (int i = 0; i < children && found < 0; ++i) {
      const char* child = gsf_infile_name_by_index(ole.get(), i);
      if (child != nullptr && FoldCase(child) == wanted) found = i;
    }
  }
  if (found < 0) ThrowDamaged("die Verbunddatei enthält keine Excel-Arbeitsmappe");
  GPtr<GsfInput> stream(gsf_infile_child_by_index(ole.get(), found));
  if (!stream) ThrowDamaged("Excel-Datenstrom nicht lesbar");
  const gsf_off_t size = gsf_input_size(stream.get());
  // No stream of a compound file is larger than the file itself.
  if (size < 0 || static_cast<std::uint64_t>(size) > file.size()) ThrowDamaged("Excel-Datenstrom länger als die Datei");
  std::string data(static_cast<std::size_t>(size), '\0');
  std::size_t done = 0;
  while (done < data.size()) {
    const std::size_t chunk = std::min<std::size_t>(data.size() - done, 1 << 20);
    if (gsf_input_read(stream.get(), chunk, reinterpret_cast<guint8*>(data.data() + done)) == nullptr)
      ThrowDamaged("Excel-Datenstrom nicht lesbar");
    done += chunk;
  }
  return data;
}


}  // namespace fa3::workbook
