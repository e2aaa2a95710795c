#pragma once
// Settings that every form reads: the active currency and the program folder
// (where the help pages lie); and the one every face reads, how figures show.

#include <string>

#include "forms/settings_store.h"

namespace fa3 {

inline constexpr const char* kCurrencySection = "Waehrung";
inline constexpr const char* kCurrencyKey = "Name";
inline constexpr const char* kDirSection = "dir";
inline constexpr const char* kProgramFolderKey = "start";

// "Zahlen im deutschen Format anzeigen": 1 shows figures as "1.510,42".
inline constexpr const char* kDisplaySection = "Anzeige";
inline constexpr const char* kGermanFiguresKey = "DeutscheZahlen";

std::string ActiveCurrency(const SettingsStore& store);
bool ShowsGermanFigures(const SettingsStore& store);
std::string ProgramFolder(const SettingsStore& store);

}  // namespace fa3
