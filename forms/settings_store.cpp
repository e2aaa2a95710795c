/*
 * Keeps settings in memory as text under a pair of section and key, whole numbers included, so a
 * value written as a number can also be read as text.
 */
#include "forms/settings_store.h"

#include "common/number_text.h"

namespace fa3 {

std::string MemorySettingsStore::ReadText(const std::string& section, const std::string& key,
                                          const std::string& fallback) const {
  const auto it = values_.find({section, key});
  return it == values_.end() ? fallback : it->second;
}

void MemorySettingsStore::WriteText(const std::string& section, const std::string& key, const std::string& value) {
  values_[{section, key}] = value;
}

int32_t MemorySettingsStore::ReadWhole(const std::string& section, const std::string& key, int32_t fallback) const {
  const auto it = values_.find({section, key});
  // The fallback serves a missing key only; stored text goes to LenientWhole whatever it holds.
  return it == values_.end() ? fallback : LenientWhole(it->second);
}

void MemorySettingsStore::WriteWhole(const std::string& section, const std::string& key, int32_t value) {
  values_[{section, key}] = std::to_string(value);
}

}  // namespace fa3
