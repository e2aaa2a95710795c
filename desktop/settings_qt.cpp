#include "desktop/settings_qt.h"

#include <unistd.h>

#include <QCoreApplication>
#include <QFileInfo>
#include <QObject>
#include <QSettings>
#include <QString>
#include <QStringDecoder>
#include <QTimer>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "common/atomic_file.h"
#include "common/file_error.h"
#include "common/number_text.h"
#include "common/product.h"

namespace fa3 {
namespace {
QString Path(const std::string& section, const std::string& key) {
  return QString::fromStdString(section) + QLatin1Char('/') + QString::fromStdString(key);
}

QString Organisation() { return QString::fromUtf8(product::kOrganisation); }
QString Application() { return QString::fromUtf8(product::kAppName); }

// QSettings builds its file name from a folder it may have been given and
// does not tell; a store of a name nobody uses shows the name without reading
// the program's own file (which may be far too large to read).
std::string NativeFileName() {
  if (QSettings::defaultFormat() != QSettings::NativeFormat) return {};
  const QString unused = Application() + QStringLiteral(" (Pruefung)");
  QString name = QSettings(Organisation(), unused).fileName();
  const qsizetype at = name.lastIndexOf(unused);
  if (at < 0 || !QFileInfo(name).isAbsolute()) return {};  // not a file (the registry)
  return name.replace(at, unused.size(), Application()).toStdString();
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

// A file the store cannot have written: larger than a store grows, with a NUL
// byte or text that is not UTF-8 (the store writes UTF-8 text), or one that
// QSettings finds malformed. A file that cannot be read at all is not judged
// here; reading it fails with its own reason.
bool IsDamaged(const std::string& file) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) return false;
  const std::uintmax_t size = std::filesystem::file_size(file, ec);
  if (ec) return false;
  if (size > QtSettingsStore::kLargestFile) return true;
  const std::optional<std::string> bytes = ReadRegularFile(file, QtSettingsStore::kLargestFile);
  if (!bytes) return false;
  if (bytes->find('\0') != std::string::npos) return true;
  QStringDecoder utf8(QStringDecoder::Utf8);
  [[maybe_unused]] const QString text = utf8(QByteArrayView(bytes->data(), static_cast<qsizetype>(bytes->size())));
  if (utf8.hasError()) return true;
  QSettings probe(QString::fromStdString(file), QSettings::IniFormat);
  probe.allKeys();  // reads every section, where a fault shows
  return probe.status() == QSettings::FormatError;
}

std::string DamagedText(const std::string& file) {
  return "Die Einstellungen in " + QuotedName(file) + " können nicht gelesen werden: Die Datei ist beschädigt.";
}
}  // namespace

QtSettingsStore::QtSettingsStore() : flushTimerOwner_(std::make_unique<QObject>()) {
  const std::string file = NativeFileName();
  if (!file.empty() && IsDamaged(file)) PutDamagedFileAside(file);
  if (memoryOnly_) return;
  settings_ = std::make_unique<QSettings>(Organisation(), Application());
  CheckRead();
}

QtSettingsStore::QtSettingsStore(const std::string& iniFile) : flushTimerOwner_(std::make_unique<QObject>()) {
  if (IsDamaged(iniFile)) PutDamagedFileAside(iniFile);
  if (memoryOnly_) return;
  settings_ = std::make_unique<QSettings>(QString::fromStdString(iniFile), QSettings::IniFormat);
  CheckRead();
}

QtSettingsStore::~QtSettingsStore() { Flush(); }

// The damaged bytes go to a new file beside (an older copy is never replaced),
// then the file itself is emptied in place, so that a link stays a link and
// the file keeps its permissions. Until both have happened nothing is written
// to it: without a copy the store keeps its values in memory only.
void QtSettingsStore::PutDamagedFileAside(const std::string& file) {
  std::error_code ec;
  std::string aside;
  for (int k = 1; k <= 100; ++k) {
    std::string candidate = file + ".beschädigt";
    if (k > 1) candidate.append(".").append(std::to_string(k));
    ec.clear();
    if (std::filesystem::copy_file(file, candidate, std::filesystem::copy_options::none, ec)) {
      aside = candidate;
      break;
    }
    if (ec != std::errc::file_exists) break;
  }
  if (!aside.empty()) {
    SyncFolderOf(aside);
    std::filesystem::resize_file(file, 0, ec);
    if (!ec) {
      notice_ = DamagedText(file) + "\n\nSie ist als " + QuotedName(aside) + " aufbewahrt; " + product::kAppName +
                " beginnt mit neuen Einstellungen.";
      return;
    }
  }
  memoryOnly_ = std::make_unique<MemorySettingsStore>();
  failure_ = DamagedText(file) + " Sie kann nicht beiseitegelegt werden: " + FileErrorText(ec.value());
}

void QtSettingsStore::CheckRead() {
  const std::string file = settings_->fileName().toStdString();
  std::error_code ec;
  if (settings_->status() == QSettings::NoError && !std::filesystem::is_directory(file, ec)) return;
  std::string reason;
  if (std::filesystem::exists(file, ec) && !ReadWholeFile(file, &reason))
    failure_ = "Die Einstellungen in " + QuotedName(file) + " können nicht gelesen werden: " + reason;
  else if (settings_->status() == QSettings::FormatError)
    failure_ = DamagedText(file);
}

// The first value of a command asks for one write once the command is done.
void QtSettingsStore::Written() {
  if (dirty_) return;
  dirty_ = true;
  if (QCoreApplication::instance()) QTimer::singleShot(0, flushTimerOwner_.get(), [this] { Flush(); });
}

void QtSettingsStore::Flush() {
  if (!dirty_ || memoryOnly_) return;
  dirty_ = false;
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
  if (memoryOnly_) return memoryOnly_->ReadText(section, key, fallback);
  const QVariant v = settings_->value(Path(section, key));
  return v.isValid() ? v.toString().toStdString() : fallback;
}

void QtSettingsStore::WriteText(const std::string& section, const std::string& key, const std::string& value) {
  if (memoryOnly_) return memoryOnly_->WriteText(section, key, value);
  settings_->setValue(Path(section, key), QString::fromStdString(value));
  Written();
}

int32_t QtSettingsStore::ReadWhole(const std::string& section, const std::string& key, int32_t fallback) const {
  if (memoryOnly_) return memoryOnly_->ReadWhole(section, key, fallback);
  const QVariant v = settings_->value(Path(section, key));
  return v.isValid() ? LenientWhole(v.toString().toStdString()) : fallback;
}

void QtSettingsStore::WriteWhole(const std::string& section, const std::string& key, int32_t value) {
  if (memoryOnly_) return memoryOnly_->WriteWhole(section, key, value);
  settings_->setValue(Path(section, key), value);
  Written();
}

}  // namespace fa3
