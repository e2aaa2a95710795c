#pragma once
#include <string>

#include "forms/shared_settings.h"

namespace fa3 {

inline constexpr const char* kDefaultCurrency = "Euro";
inline constexpr const char* kFirstStartKey = "info";
inline constexpr const char* kFirstStartMarker = "fa wurde schon gestartet";

// Every start: an empty currency becomes "Euro"; any other text stays.
void RepairActiveCurrency(SettingsStore& store);

// On the very first start records the program folder and the marker; later
// starts leave both alone. Returns whether this was the first start.
bool RecordFirstStart(SettingsStore& store, const std::string& workingDirectory);

}  // namespace fa3
