/*
 * Looks up shared settings under fixed names; a missing one reads as empty text.
 */
#include "forms/shared_settings.h"

namespace fa3 {

std::string ActiveCurrency(const SettingsStore& store) { return store.ReadText(kCurrencySection, kCurrencyKey); }

std::string ProgramFolder(const SettingsStore& store) { return store.ReadText(kDirSection, kProgramFolderKey); }

}  // namespace fa3
