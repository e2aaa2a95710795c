#include "desktop/settings_qt.h"

#include <unistd.h>

#include <QSettings>
#include <QString>
#include <cerrno>
#include <filesystem>

#include "common/atomic_file.h"
#include "common/file_error.h"
#include "common/number_text.h"
#include "common/product.h"

namespace fa3 {
namespace {
QString Path(const std::string& section, const std::string& key) {
  return QString::fromStdString(section) + QLatin1Char('/') + QString::fromStdString(key);
}

// QSettings tells only that the file failed; the file system tells why.
std::string WhyNotWritable(const std::filesystem::path& file) {
  std::error_code ec;
  std::filesystem::path p = std::filesystem::absolute(file, ec);
  while (!std::filesystem::exists(std::filesystem::symlink_status(p, ec)) && p.has_relative_path() &&
         p != p.parent_path())
    p = p.parent_path();
  const bool isFile = p == std::filesystem::absolute(file, ec);
  if (!isFile && !std::filesystem::is_directory(p, ec)) return FileErrorText(ENOTDIR);
  if (isFile && std::filesystem::is_directory(p, ec)) return FileErrorText(EISDIR);
  if (access(p.c_str(), W_OK) != 0) return FileErrorText(errno);
  return "Der Grund ist nicht bekannt.";
}
}  // namespace

QtSettingsStore::QtSettingsStore()
    : settings_(std::make_unique<QSettings>(QString::fromUtf8(product::kOrganisation),
                                            QString::fromUtf8(product::kAppName))) {
  CheckRead();
}

QtSettingsStore::QtSettingsStore(const std::string& iniFile)
    : settings_(std::make_unique<QSettings>(QString::fromStdString(iniFile), QSettings::IniFormat)) {
  CheckRead();
}

QtSettingsStore::~QtSettingsStore() = default;

void QtSettingsStore::CheckRead() {
  const std::string file = settings_->fileName().toStdString();
  std::error_code ec;
  if (settings_->status() == QSettings::NoError && !std::filesystem::is_directory(file, ec)) return;
  std::string reason;
  if (std::filesystem::exists(file, ec) && !ReadWholeFile(file, &reason))
    failure_ = "Die Einstellungen in " + QuotedName(file) + " können nicht gelesen werden: " + reason;
  else if (settings_->status() == QSettings::FormatError)
    failure_ = "Die Einstellungen in " + QuotedName(file) + " können nicht gelesen werden: Die Datei ist beschädigt.";
}

void QtSettingsStore::Sync() {
  settings_->sync();
  const std::string file = settings_->fileName().toStdString();
  if (settings_->status() == QSettings::NoError) {
    failure_.reset();
    // The file itself is synced by QSettings; its new name in the folder is not.
    SyncFolderOf(file);
    return;
  }
  failure_ = "Die Einstellungen können nicht in " + QuotedName(file) + " gespeichert werden: " + WhyNotWritable(file);
  if (tell_ && !told_) {
    told_ = true;
    tell_(*failure_);
  }
}

std::string QtSettingsStore::ReadText(const std::string& section, const std::string& key,
                                      const std::string& fallback) const {
  const QVariant v = settings_->value(Path(section, key));
  return v.isValid() ? v.toString().toStdString() : fallback;
}

void QtSettingsStore::WriteText(const std::string& section, const std::string& key, const std::string& value) {
  settings_->setValue(Path(section, key), QString::fromStdString(value));
  Sync();
}

int32_t QtSettingsStore::ReadWhole(const std::string& section, const std::string& key, int32_t fallback) const {
  const QVariant v = settings_->value(Path(section, key));
  return v.isValid() ? LenientWhole(v.toString().toStdString()) : fallback;
}

void QtSettingsStore::WriteWhole(const std::string& section, const std::string& key, int32_t value) {
  settings_->setValue(Path(section, key), value);
  Sync();
}

}  // namespace fa3
