#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "forms/settings_store.h"

class QSettings;

namespace fa3 {

// The per-user store of the desktop: organisation "Finaro", application
// "Finaro 3.1" (an INI file under ~/.config on Linux), or a given INI file.
// Every write is synced to the file at once; a file that cannot be read or
// written is a Failure().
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
  std::optional<std::string> Failure() const override { return failure_; }

  // Called with the German reason the first time a write is not kept.
  void OnFirstFailure(std::function<void(const std::string&)> tell) { tell_ = std::move(tell); }

  QSettings& Native() { return *settings_; }

 private:
  void CheckRead();
  void Sync();
  std::unique_ptr<QSettings> settings_;
  std::optional<std::string> failure_;
  std::function<void(const std::string&)> tell_;
  bool told_ = false;
};

}  // namespace fa3
