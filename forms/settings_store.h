#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>

namespace fa3 {

// The per-user store: section, then key, to a text or a whole number.
// Reading a missing key gives the caller's default; a value written is read
// back at once. A store kept in a file writes it once per command: Flush()
// ends the command (and the store's end flushes what is left).
class SettingsStore {
 public:
  virtual ~SettingsStore() = default;
  virtual std::string ReadText(const std::string& section, const std::string& key,
                               const std::string& fallback = {}) const = 0;
  virtual void WriteText(const std::string& section, const std::string& key, const std::string& value) = 0;
  virtual int32_t ReadWhole(const std::string& section, const std::string& key, int32_t fallback) const = 0;
  virtual void WriteWhole(const std::string& section, const std::string& key, int32_t value) = 0;
  // Writes what the command wrote to the store's file.
  virtual void Flush() {}
  // Why the store's file cannot be read or keep what was written (German);
  // nullopt while everything is kept.
  virtual std::optional<std::string> Failure() const { return std::nullopt; }
};

// In memory, for tests and the headless driver.
class MemorySettingsStore : public SettingsStore {
 public:
  std::string ReadText(const std::string& section, const std::string& key,
                       const std::string& fallback = {}) const override;
  void WriteText(const std::string& section, const std::string& key, const std::string& value) override;
  int32_t ReadWhole(const std::string& section, const std::string& key, int32_t fallback) const override;
  void WriteWhole(const std::string& section, const std::string& key, int32_t value) override;

  using Values = std::map<std::pair<std::string, std::string>, std::string>;
  const Values& All() const { return values_; }

 private:
  Values values_;
};

// Passes everything to another store and remembers what was written, in
// section and key order (the headless driver lists it); a write the store
// could not keep (as Flush() finds) is not listed.
class RecordingSettingsStore : public SettingsStore {
 public:
  explicit RecordingSettingsStore(SettingsStore& inner) : inner_(inner) {}
  std::string ReadText(const std::string& section, const std::string& key,
                       const std::string& fallback = {}) const override {
    return inner_.ReadText(section, key, fallback);
  }
  void WriteText(const std::string& section, const std::string& key, const std::string& value) override {
    inner_.WriteText(section, key, value);
    pending_[section][key] = value;
  }
  int32_t ReadWhole(const std::string& section, const std::string& key, int32_t fallback) const override {
    return inner_.ReadWhole(section, key, fallback);
  }
  void WriteWhole(const std::string& section, const std::string& key, int32_t value) override {
    inner_.WriteWhole(section, key, value);
    pending_[section][key] = std::to_string(value);
  }
  void Flush() override {
    inner_.Flush();
    if (auto failure = inner_.Failure()) {
      if (!failure_) failure_ = std::move(failure);
    } else {
      for (auto& [section, values] : pending_)
        for (auto& [key, value] : values) written_[section][key] = std::move(value);
    }
    pending_.clear();
  }
  // The first write that was not kept, else the store's own state.
  std::optional<std::string> Failure() const override { return failure_ ? failure_ : inner_.Failure(); }
  // What was written and kept, as of the last Flush().
  const std::map<std::string, std::map<std::string, std::string>>& Written() const { return written_; }

 private:
  SettingsStore& inner_;
  std::map<std::string, std::map<std::string, std::string>> written_, pending_;
  std::optional<std::string> failure_;
};

}  // namespace fa3
