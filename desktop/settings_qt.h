#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "forms/settings_store.h"

class QObject;
class QSettings;

namespace fa3 {

// The per-user store of the desktop: organisation "Finaro", application
// "Finaro 3.1" (an INI file under ~/.config on Linux), or a given INI file.
// What a command writes reaches the file once, when the command is done
// (Flush(), which the event loop calls after each command); a file that cannot
// be read or written is a Failure(). A damaged file (one the store cannot
// have written, or one larger than any real store grows) is kept beside as
// "<name>.beschädigt" before anything is written, and the store starts afresh;
// Notice() then says so.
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
  void Flush() override;
  std::optional<std::string> Failure() const override { return failure_; }

  // What the start found and mended (a damaged file put aside), to tell the user once.
  std::optional<std::string> Notice() const { return notice_; }

  // Called with the German reason the first time a write is not kept.
  void OnFirstFailure(std::function<void(const std::string&)> tell) { tell_ = std::move(tell); }

  // A real store holds a few kilobytes; a file above this is taken as damaged.
  static constexpr std::uintmax_t kLargestFile = std::uintmax_t{1} << 20;

 private:
  void PutDamagedFileAside(const std::string& file);
  void CheckRead();
  void Written();
  std::unique_ptr<QSettings> settings_;
  // Values kept only here while a damaged file could not be put aside.
  std::unique_ptr<MemorySettingsStore> memoryOnly_;
  std::unique_ptr<QObject> flushTimerOwner_;
  bool dirty_ = false;
  std::optional<std::string> failure_;
  std::optional<std::string> notice_;
  std::function<void(const std::string&)> tell_;
  bool told_ = false;
};

}  // namespace fa3
