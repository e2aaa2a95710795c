#pragma once
// The settings the page keeps for the module in the browser's storage: one
// JSON object of sections, each an object of keys to texts, as the
// window's settings file holds them.
#include <cstddef>
#include <string>

#include "forms/headless_output.h"
#include "forms/settings_store.h"

namespace fa3 {

// A real store holds a few kilobytes; a larger text is taken as damaged, as the window's file is.
inline constexpr std::size_t kLargestStoredSettings = std::size_t{1} << 20;

// The storage key under which the page keeps a damaged text aside.
inline constexpr const char* kDamagedSettingsKey = "fa3.settings.beschädigt";

struct StoredSettings {
  MemorySettingsStore::Values values;
  bool damaged = false;  // the text is not one the module can have written; values is empty
};

// An empty text is a first start; anything but sections of texts is damaged.
StoredSettings ReadStoredSettings(const std::string& text);

std::string StoredSettingsText(const MemorySettingsStore::Values& values);

// `changes` written into the stored text key by key; a damaged stored text is replaced.
std::string MergeStoredSettings(const std::string& stored, const WrittenSettings& changes);

// What the page tells the user, once, after keeping a damaged text aside.
std::string DamagedSettingsNotice();

}  // namespace fa3
