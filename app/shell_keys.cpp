/*
 * Builds the support mail link from percent-encoded text and fills two gaps in the settings store,
 * an empty currency and a missing first-start marker, each read before it is written so that a
 * repeat call changes nothing.
 */
#include "app/shell_keys.h"

#include "common/product.h"

namespace fa3 {

std::string PercentEncoded(const std::string& text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (const char ch : text) {
    // Where char is signed, a byte such as 0xC3 would be negative and index outside kHex; as
    // unsigned it gives "%C3".
    const auto c = static_cast<unsigned char>(ch);
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                       c == '.' || c == '_' || c == '~';
    if (plain) {
      out += ch;
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

std::string SupportMailLink() {
  return std::string("mailto:") + product::kSupportEmail + "?subject=" + PercentEncoded(kSupportMailSubject);
}

void RepairActiveCurrency(SettingsStore& store) {
  if (store.ReadText(kCurrencySection, kCurrencyKey).empty())
    store.WriteText(kCurrencySection, kCurrencyKey, kDefaultCurrency);
}

bool RecordFirstStart(SettingsStore& store, const std::string& workingDirectory) {
  if (!store.ReadText(kDirSection, kFirstStartKey).empty()) return false;
  store.WriteText(kDirSection, kProgramFolderKey, workingDirectory);
  // Written last: a start cut off before this line counts as the first again.
  store.WriteText(kDirSection, kFirstStartKey, kFirstStartMarker);
  return true;
}

}  // namespace fa3
