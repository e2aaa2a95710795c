#pragma once
#include <string>

#include "forms/shared_settings.h"

namespace fa3 {

inline constexpr const char* kDefaultCurrency = "Euro";
inline constexpr const char* kFirstStartKey = "info";
inline constexpr const char* kFirstStartMarker = "fa wurde schon gestartet";

inline constexpr const char* kSupportMailSubject = "Anfrage aus Finaro";

// The mail link of "Mail an Finaro": the support address with the subject,
// percent-encoded as a mailto: address must be ("Anfrage%20aus%20Finaro").
std::string SupportMailLink();

// Percent-encodes a text for a part of an address: every byte other than
// letters, digits and "-._~" (UTF-8 bytes of umlauts too).
std::string PercentEncoded(const std::string& text);

// Every start: an empty currency becomes "Euro"; any other text stays.
void RepairActiveCurrency(SettingsStore& store);

// On the very first start records the program folder and the marker; later
// starts leave both alone. Returns whether this was the first start.
bool RecordFirstStart(SettingsStore& store, const std::string& workingDirectory);

}  // namespace fa3
