#pragma once
#include <memory>
#include <string>

#include "app/settings_store.h"

class QSettings;

namespace fa3 {

// The per-user store of the desktop: organisation "Finaro", application
// "Finaro 3.1" (an INI file under ~/.config on Linux), or a given INI file.
class QtSettingsStore : public SettingsStore {
 public:
  QtSettingsStore();
  explicit QtSettingsStore(const std::string& iniFile);
  ~QtSettingsStore() override;

  std::string ReadText(const std::string& section, const std::string& key,
                       const std::string& fallback = {}) const override;
  void WriteText(const std::string& section, const std::string& key, const std::string& value) override;
  int32_t ReadWhole(const std::string& section, const std::string& key, int32_t fallback) const override;
  void WriteWhole(const std::string& section, const std::string& key, int32_t value) override;

  QSettings& Native() { return *settings_; }

 private:
  std::unique_ptr<QSettings> settings_;
};

}  // namespace fa3
