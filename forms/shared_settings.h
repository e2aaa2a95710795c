#pragma once
// Settings that every form reads: the active currency and the program folder
// (where the help pages lie).

#include <string>

#include "forms/settings_store.h"

namespace fa3 {

inline constexpr const char* kCurrencySection = "Waehrung";
inline constexpr const char* kCurrencyKey = "Name";
inline constexpr const char* kDirSection = "dir";
inline constexpr const char* kProgramFolderKey = "start";

std::string ActiveCurrency(const SettingsStore& store);
std::string ProgramFolder(const SettingsStore& store);

}  // namespace fa3
