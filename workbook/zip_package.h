#pragma once

// A zip package (.xlsx, .ods) walked by its central directory.  Internal to
// fa3workbook.

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "workbook/zip_entry_stream.h"

namespace fa3::workbook {

class ZipPackage {
 public:
  // Throws Failure if `file` is no readable zip archive; `file` must outlive this.
  explicit ZipPackage(std::string_view file);

  // The entry of that name (compared exactly, then without regard to ASCII
  // case), nullptr if there is none.
  const ZipEntry* Find(std::string_view name) const;

  // Hands the entry's bytes to `sink` in pieces (see StreamEntry); false if
  // there is no such entry.
  bool Stream(std::string_view name, const std::function<bool(std::string_view)>& sink) const;
  bool Stream(std::string_view name, EntryReceiver& receiver) const;

  // At most the first `limit` bytes of the entry; nullopt if there is none.
  std::optional<std::string> ReadPrefix(std::string_view name, std::size_t limit) const;

 private:
  std::string_view file_;
  std::vector<ZipEntry> entries_;
};

}  // namespace fa3::workbook
