#include "desktop/settings_qt.h"

#include <QSettings>
#include <QString>

#include "common/number_text.h"
#include "common/product.h"

namespace fa3 {
namespace {
QString Path(const std::string& section, const std::string& key) {
  return QString::fromStdString(section) + QLatin1Char('/') + QString::fromStdString(key);
}
}  // namespace

QtSettingsStore::QtSettingsStore()
    : settings_(std::make_unique<QSettings>(QString::fromUtf8(product::kOrganisation),
                                            QString::fromUtf8(product::kAppName))) {}

QtSettingsStore::QtSettingsStore(const std::string& iniFile)
    : settings_(std::make_unique<QSettings>(QString::fromStdString(iniFile), QSettings::IniFormat)) {}

QtSettingsStore::~QtSettingsStore() = default;

std::string QtSettingsStore::ReadText(const std::string& section, const std::string& key,
                                      const std::string& fallback) const {
  const QVariant v = settings_->value(Path(section, key));
  return v.isValid() ? v.toString().toStdString() : fallback;
}

void QtSettingsStore::WriteText(const std::string& section, const std::string& key, const std::string& value) {
  settings_->setValue(Path(section, key), QString::fromStdString(value));
  settings_->sync();
}

int32_t QtSettingsStore::ReadWhole(const std::string& section, const std::string& key, int32_t fallback) const {
  const QVariant v = settings_->value(Path(section, key));
  return v.isValid() ? LenientWhole(v.toString().toStdString()) : fallback;
}

void QtSettingsStore::WriteWhole(const std::string& section, const std::string& key, int32_t value) {
  settings_->setValue(Path(section, key), value);
  settings_->sync();
}

}  // namespace fa3
