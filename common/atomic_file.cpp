#include "common/atomic_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <ctime>
#include <random>
#include <string_view>

#include "common/file_error.h"

namespace fa3 {

namespace {

constexpr int kMaxLinkHops = 40;

std::string Reason(const std::string& path, int err) {
  return "Die Datei " + QuotedName(path) + " kann nicht geschrieben werden: " + FileErrorText(err);
}

std::string FolderOf(const std::string& path) {
  const auto slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
  const auto slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Follows symbolic links by name, so that the target's folder takes the
// temporary file; a dangling link gives the path it points to.
int ResolveLinks(std::string& path) {
  for (int hop = 0; hop <= kMaxLinkHops; ++hop) {
    struct stat st {};
    if (lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return 0;
    std::string link(256, '\0');
    for (;;) {
      const ssize_t n = readlink(path.c_str(), link.data(), link.size());
      if (n < 0) return errno;
      if (static_cast<size_t>(n) < link.size()) {
        link.resize(static_cast<size_t>(n));
        break;
      }
      link.resize(link.size() * 2);
    }
    path = !link.empty() && link[0] == '/' ? link : FolderOf(path) + "/" + link;
  }
  return ELOOP;
}

int WriteAll(int fd, std::string_view bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    done += static_cast<size_t>(n);
  }
  return 0;
}

// fsync that accepts what cannot be synced (a pipe, a device).
int Sync(int fd) {
  if (fsync(fd) == 0 || errno == EINVAL || errno == EROFS) return 0;
  return errno;
}

int CloseChecked(int fd, int err) {
  if (close(fd) != 0 && err == 0 && errno != EINTR) return errno;
  return err;
}

// Temporary files are named "." + the target's name + "." + a number + ".tmp".
// A name too long for that keeps its first bytes and adds a digest of the
// whole name, so that two long names sharing their start stay apart.
constexpr size_t kNameKept = 200;

std::string TemporaryPrefix(const std::string& target) {
  const std::string name = NameOf(target);
  if (name.size() <= kNameKept) return "." + name + ".";
  size_t cut = kNameKept;
  while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80) --cut;  // a whole character
  uint64_t digest = 0xcbf29ce484222325;  // FNV-1a: the same on every run and platform
  for (const char c : name) digest = (digest ^ static_cast<unsigned char>(c)) * 0x100000001b3;
  static constexpr char kHex[] = "0123456789abcdef";
  std::string hex(16, '0');
  for (size_t i = 0; i < hex.size(); ++i) hex[i] = kHex[(digest >> (60 - 4 * i)) & 0xF];
  std::string prefix = ".";
  prefix.append(name, 0, cut);
  return prefix + "." + hex + ".";
}

// A new, exclusive file beside the target. Mode 0666 lets the umask and the
// folder's default permissions decide for a new file; a replacement starts
// private and gets the old file's mode once its owner is set.
int CreateTemporary(const std::string& target, bool replacing, std::string& tmp) {
  thread_local std::mt19937_64 random{std::random_device{}()};
  const std::string stem = FolderOf(target) + "/" + TemporaryPrefix(target);
  for (int attempt = 0; attempt < 100; ++attempt) {
    tmp = stem + std::to_string(random() % 1000000000) + ".tmp";
    const int fd = open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, replacing ? 0600 : 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  errno = EEXIST;
  return -1;
}

// Gives the temporary file the owner and mode of the file it replaces.
void TakeOver(int fd, const struct stat& old) {
  if (old.st_uid != geteuid() || old.st_gid != getegid()) {
    // Only root may give a file away; a group the user belongs to is allowed.
    if (fchown(fd, old.st_uid, old.st_gid) != 0) (void)!fchown(fd, static_cast<uid_t>(-1), old.st_gid);
  }
  (void)!fchmod(fd, old.st_mode & 07777);
}

// Reserves a regular file's room; 0 or the errno. Linux's fallocate never
// emulates by writing; elsewhere (the browser's in-memory files) posix_fallocate.
int ReserveRoom(int fd, off_t size) {
#if defined(__linux__)
  return fallocate(fd, 0, 0, size) == 0 ? 0 : errno;
#else
  return posix_fallocate(fd, 0, size);
#endif
}

// Overwrites an existing file or device where it stands. For a regular file
// the room is reserved first, so a full disk refuses before anything changes.
int WriteInPlace(const std::string& path, std::string_view bytes) {
  const int fd = open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) return errno;
  // Non-blocking only for the open, so that a pipe without a reader cannot hang it.
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  struct stat st {};
  int err = fstat(fd, &st) != 0 ? errno : 0;
  const bool regular = err == 0 && S_ISREG(st.st_mode);
  if (err == 0 && regular && !bytes.empty()) {
    const int reserved = ReserveRoom(fd, static_cast<off_t>(bytes.size()));
    if (reserved != 0 && reserved != EOPNOTSUPP && reserved != ENOSYS && reserved != EINVAL) err = reserved;
  }
  if (err == 0) err = WriteAll(fd, bytes);
  if (err == 0 && regular && ftruncate(fd, static_cast<off_t>(bytes.size())) != 0) err = errno;
  if (err == 0) err = Sync(fd);
  return CloseChecked(fd, err);
}

// A save in progress elsewhere (another window of the program) is younger than this.
constexpr time_t kSaveInProgressSeconds = 60;

// Removes what an interrupted save of `target` left beside it: the user's own
// ordinary files named as CreateTemporary names them, not touched for a while.
void RemoveLeftTemporaries(const std::string& target) {
  const std::string prefix = TemporaryPrefix(target);
  DIR* dir = opendir(FolderOf(target).c_str());
  if (!dir) return;
  const time_t now = time(nullptr);
  while (const dirent* entry = readdir(dir)) {
    const std::string_view name = entry->d_name;
    if (!name.starts_with(prefix) || !name.ends_with(".tmp")) continue;
    const std::string_view number = name.substr(prefix.size(), name.size() - prefix.size() - 4);
    if (number.empty() || number.size() > 9 ||
        number.find_first_not_of("0123456789") != std::string_view::npos)
      continue;
    struct stat st {};
    if (fstatat(dirfd(dir), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode) ||
        st.st_uid != geteuid() || now - st.st_mtime < kSaveInProgressSeconds)
      continue;
    unlinkat(dirfd(dir), entry->d_name, 0);
  }
  closedir(dir);
}

int ReplaceAtomically(const std::string& target, const struct stat* old, std::string_view bytes) {
  std::string tmp;
  const int fd = CreateTemporary(target, old != nullptr, tmp);
  if (fd < 0) return errno;
  if (old) TakeOver(fd, *old);
  int err = WriteAll(fd, bytes);
  if (err == 0) err = Sync(fd);
  err = CloseChecked(fd, err);
  if (err == 0 && rename(tmp.c_str(), target.c_str()) != 0) err = errno;
  if (err != 0) {
    unlink(tmp.c_str());
    return err;
  }
  RemoveLeftTemporaries(target);
  return SyncFolderOf(target);
}

}  // namespace

int SyncFolderOf(const std::string& path) {
  const int dir = open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir < 0) return errno;
  return CloseChecked(dir, Sync(dir));
}

std::optional<std::string> WriteFileAtomically(const std::string& path, std::string_view bytes) {
  struct stat st {};
  if (stat(path.c_str(), &st) != 0) {
    if (errno != ENOENT) return Reason(path, errno);
    // A new file, possibly behind a dangling link.
    std::string target = path;
    if (const int err = ResolveLinks(target)) return Reason(path, err);
    if (const int err = ReplaceAtomically(target, nullptr, bytes)) return Reason(path, err);
    return std::nullopt;
  }
  if (S_ISDIR(st.st_mode)) return Reason(path, EISDIR);
  // A device or a pipe cannot be replaced; it is written as it is.
  if (!S_ISREG(st.st_mode)) {
    if (const int err = WriteInPlace(path, bytes)) return Reason(path, err);
    return std::nullopt;
  }
  if (faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0) {
    if (errno == EACCES || errno == EPERM)
      return "Die Datei " + QuotedName(path) +
             " ist schreibgeschützt und wurde nicht verändert.\n"
             "Bitte speichern Sie unter einem anderen Namen.";
    return Reason(path, errno);
  }
  std::string target = path;
  struct stat resolved {};
  const bool sameFile = ResolveLinks(target) == 0 && lstat(target.c_str(), &resolved) == 0 &&
                        resolved.st_dev == st.st_dev && resolved.st_ino == st.st_ino;
  int err = 0;
  if (!sameFile || st.st_nlink > 1) {
    err = WriteInPlace(path, bytes);
  } else {
    err = ReplaceAtomically(target, &st, bytes);
    // A folder that takes no new files still lets its writable files be written.
    if (err == EACCES || err == EPERM) err = WriteInPlace(target, bytes);
  }
  if (err) return Reason(path, err);
  return std::nullopt;
}

namespace {

// Reads the open file `fd` and closes it; at most `limit` bytes of an
// ordinary file, anything else refused, unless `anyKind`.
std::optional<std::string> ReadOpenFile(int fd, std::size_t limit, bool anyKind, std::string* reason) {
  auto fail = [&](std::string text) -> std::optional<std::string> {
    close(fd);
    if (reason) *reason = std::move(text);
    return std::nullopt;
  };
  const std::string tooLarge = "Die Datei ist größer als " + std::to_string(limit >> 20) + " MB.";
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  struct stat st {};
  if (fstat(fd, &st) != 0) return fail(FileErrorText(errno));
  if (S_ISDIR(st.st_mode)) return fail(FileErrorText(EISDIR));
  if (!anyKind && !S_ISREG(st.st_mode)) return fail("Das ist keine gewöhnliche Datei.");
  if (S_ISREG(st.st_mode) && static_cast<std::uintmax_t>(st.st_size) > limit) return fail(tooLarge);
  std::string data;
  if (S_ISREG(st.st_mode)) data.reserve(static_cast<size_t>(st.st_size));
  char buf[65536];
  for (;;) {
    const ssize_t n = read(fd, buf, sizeof buf);
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      return fail(FileErrorText(errno));
    }
    // A file that grows while it is read is still held to the limit.
    if (static_cast<size_t>(n) > limit - data.size()) return fail(tooLarge);
    data.append(buf, static_cast<size_t>(n));
  }
  close(fd);
  return data;
}

int OpenForReading(const std::string& path) {
  return open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
}

}  // namespace

std::optional<std::string> ReadWholeFile(const std::string& path, std::string* reason) {
  const int fd = OpenForReading(path);
  if (fd < 0) {
    if (reason) *reason = FileErrorText(errno);
    return std::nullopt;
  }
  return ReadOpenFile(fd, SIZE_MAX, true, reason);
}

std::optional<std::string> ReadRegularFile(const std::string& path, std::size_t limit, std::string* reason) {
  const int fd = OpenForReading(path);
  if (fd < 0) {
    if (reason) *reason = FileErrorText(errno);
    return std::nullopt;
  }
  return ReadOpenFile(fd, limit, false, reason);
}

}  // namespace fa3
