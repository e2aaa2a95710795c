/*
 * Reads each setting from the given store on every call, keeping nothing between calls.
 */
#include "forms/shared_settings.h"

namespace fa3 {

std::string ActiveCurrency(const SettingsStore& store) { return store.ReadText(kCurrencySection, kCurrencyKey); }

bool ShowsGermanFigures(const SettingsStore& store) {
  // Whole numbers other than 1 give false.
  return store.ReadWhole(kDisplaySection, kGermanFiguresKey, 0) == 1;
}

std::string ProgramFolder(const SettingsStore& store) { return store.ReadText(kDirSection, kProgramFolderKey); }

}  // namespace fa3
