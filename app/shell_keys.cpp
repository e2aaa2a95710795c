#include "app/shell_keys.h"

namespace fa3 {

void RepairActiveCurrency(SettingsStore& store) {
  if (store.ReadText(kCurrencySection, kCurrencyKey).empty())
    store.WriteText(kCurrencySection, kCurrencyKey, kDefaultCurrency);
}

bool RecordFirstStart(SettingsStore& store, const std::string& workingDirectory) {
  if (!store.ReadText(kDirSection, kFirstStartKey).empty()) return false;
  store.WriteText(kDirSection, kProgramFolderKey, workingDirectory);
  store.WriteText(kDirSection, kFirstStartKey, kFirstStartMarker);
  return true;
}

}  // namespace fa3
