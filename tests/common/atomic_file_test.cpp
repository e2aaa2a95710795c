#include "common/atomic_file.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace fa3 {
namespace {

namespace fs = std::filesystem;

// The customary number of the unprivileged user on Linux, used here as user and as group.
constexpr uid_t kNobody = 65534;

// The stream is a temporary and closes at the end of its statement, so the text is written before
// the mode changes. That is how even a 0444 file gets its content. chmod also sets the exact mode,
// whatever the umask is.
void Put(const fs::path& p, const std::string& text, mode_t mode) {
  std::ofstream(p, std::ios::binary) << text;
  chmod(p.c_str(), mode);
}

// Follows links, so a link reports the mode of its target. The mask drops the file type and keeps
// the permission bits along with setuid, setgid and sticky. If stat fails, the zeroed structure
// gives 0.
mode_t Mode(const fs::path& p) {
  struct stat st {};
  stat(p.c_str(), &st);
  return st.st_mode & 07777;
}

// The umask can only be read by setting it, so it is replaced for a moment and put back. It
// belongs to the whole process, so no other thread should create files meanwhile.
mode_t CurrentUmask() {
  const mode_t m = umask(022);
  umask(m);
  return m;
}

class AtomicFile : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process number keeps test runs at the same time apart; what an earlier run with the same
    // number left is removed first.
    dir_ = fs::temp_directory_path() / ("fa3_atomic_" + std::to_string(getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "sub");
  }
  void TearDown() override { fs::remove_all(dir_); }
  // The substitute text makes a missing file fail the comparison instead of throwing.
  std::string Read(const fs::path& p) { return ReadWholeFile(p.string()).value_or("<unreadable>"); }
  fs::path dir_;
};

// Each case builds its fixture, names the path that is saved, and says where the
// new bytes must land and which mode that file must have afterwards.
struct SaveCase {
  const char* what;
  std::function<void(const fs::path&)> setUp;
  const char* saved;
  const char* lands;
  mode_t mode;  // 0: the new-file default (0666 without the umask)
};

TEST_F(AtomicFile, SavesLandInTheUsersFileWithItsPermissions) {
  const SaveCase cases[] = {
      {"new file", [](const fs::path&) {}, "neu.anu", "neu.anu", 0},
      {"private file stays private", [](const fs::path& d) { Put(d / "p.anu", "alt", 0600); }, "p.anu", "p.anu", 0600},
      {"group-readable file", [](const fs::path& d) { Put(d / "g.anu", "alt", 0640); }, "g.anu", "g.anu", 0640},
      {"link to a private file",
       [](const fs::path& d) {
         Put(d / "real.anu", "alt", 0600);
         fs::create_symlink("real.anu", d / "link.anu");
       },
       "link.anu", "real.anu", 0600},
      {"relative link into a subfolder, chained",
       [](const fs::path& d) {
         Put(d / "sub" / "real.anu", "alt", 0644);
         // A relative target counts from the folder that holds the link, not from the working
         // directory. The save has to follow link.anu to mid.anu and from there into sub.
         fs::create_symlink("sub/real.anu", d / "mid.anu");
         fs::create_symlink("mid.anu", d / "link.anu");
       },
       "link.anu", "sub/real.anu", 0644},
      {"absolute link",
       [](const fs::path& d) {
         Put(d / "sub" / "a.anu", "alt", 0600);
         fs::create_symlink(d / "sub" / "a.anu", d / "abs.anu");
       },
       "abs.anu", "sub/a.anu", 0600},
      {"dangling link creates its target",
       [](const fs::path& d) { fs::create_symlink("sub/spaeter.anu", d / "link.anu"); }, "link.anu", "sub/spaeter.anu",
       0},
      {"hard link keeps both names",
       [](const fs::path& d) {
         // Putting a new file in place of eins.anu would leave the old text under zwei.anu. The
         // case therefore saves one name and reads the other.
         Put(d / "eins.anu", "alt", 0600);
         fs::create_hard_link(d / "eins.anu", d / "zwei.anu");
       },
       "eins.anu", "zwei.anu", 0600},
  };
  // With a umask of 022, for example, this is 0644.
  const mode_t fresh = 0666 & ~CurrentUmask();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The cases reuse names such as link.anu and real.anu, so each one starts from an empty
    // folder.
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "sub");
    c.setUp(dir_);
    // Noted before the save, because a save that replaced the link by a plain file would hide what
    // stood there.
    const bool wasLink = fs::is_symlink(dir_ / c.saved);
    ASSERT_EQ(WriteFileAtomically((dir_ / c.saved).string(), "neu"), std::nullopt);
    EXPECT_EQ(Read(dir_ / c.lands), "neu");
    EXPECT_EQ(Read(dir_ / c.saved), "neu");
    EXPECT_EQ(fs::is_symlink(dir_ / c.saved), wasLink);
    EXPECT_EQ(Mode(dir_ / c.lands), c.mode ? c.mode : fresh);
  }
  // Nothing temporary is left behind, and the process's umask is what it was.
  for (const auto& e : fs::recursive_directory_iterator(dir_))
    EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos) << e.path();
  EXPECT_EQ(0666 & ~CurrentUmask(), fresh);
}

TEST_F(AtomicFile, FailuresNameTheFileAndLeaveEverythingAsItWas) {
  Put(dir_ / "sub" / "x.anu", "alt", 0644);
  // The paths fail for different reasons: a folder as the target, a missing parent, a plain file
  // used as a parent, and a device on which Linux reports no space left for any write.
  const std::pair<std::string, const char*> cases[] = {
      {(dir_ / "sub").string(), "Ordner"},
      {(dir_ / "fehlt" / "x.anu").string(), "existiert nicht"},
      {(dir_ / "sub" / "x.anu" / "y.anu").string(), "kein Ordner"},
      {"/dev/full", "voll"},
  };
  for (const auto& [path, reason] : cases) {
    const auto err = WriteFileAtomically(path, "neu");
    ASSERT_TRUE(err) << path;
    // The message must quote the path exactly as it was passed in.
    EXPECT_NE(err->find("„" + path + "“"), std::string::npos) << *err;
    EXPECT_NE(err->find(reason), std::string::npos) << *err;
  }
  EXPECT_EQ(Read(dir_ / "sub" / "x.anu"), "alt");
  EXPECT_EQ(fs::directory_iterator(dir_ / "sub")->path().filename(), "x.anu");

  std::string reason;
  EXPECT_FALSE(ReadWholeFile(dir_.string(), &reason));
  EXPECT_NE(reason.find("Ordner"), std::string::npos);
}

// Runs `body` as an unprivileged user in a child process (the tests may run as root,
// who may write anything); the child's exit status is the result.
int AsUnprivileged(const std::function<int()>& body) {
  const pid_t child = fork();
  if (child == 0) {
    // The group must change first: once the user is no longer root, setgid would be refused.
    // Status 90 tells a failed change apart from the results of the body.
    if (geteuid() == 0 && (setgid(kNobody) != 0 || setuid(kNobody) != 0)) _exit(90);
    // _exit ends the child without running the exit handlers and flushing the buffers it inherited
    // from the test program.
    _exit(body());
  }
  int status = 0;
  waitpid(child, &status, 0);
  // 99 stands for a child that did not end by itself, for instance one killed by a signal.
  return WIFEXITED(status) ? WEXITSTATUS(status) : 99;
}

// What an interrupted save left beside the document goes with the next save;
// everything else stays, also a temporary file a save elsewhere is still writing.
TEST_F(AtomicFile, ASaveRemovesTheTemporaryFilesAnInterruptedSaveLeft) {
  // Age separates a leftover from a save in progress: files dated ten minutes back may go, while a
  // fresh one must stay.
  const auto old = fs::file_time_type::clock::now() - std::chrono::minutes(10);
  struct Case {
    const char* name;
    bool left;  // by an interrupted save of plan.anu, a while ago
  };
  // Only a dot, the document's name, a dot, one to nine digits and .tmp count as a leftover here.
  // Ten digits, a letter, no digits, another document, no leading dot or a further ending keep the
  // file.
  const Case cases[] = {{".plan.anu.123456789.tmp", true}, {".plan.anu.7.tmp", true},
                        {".plan.anu.1234567890.tmp", false}, {".plan.anu.12a.tmp", false},
                        {".plan.anu..tmp", false},           {".anderer.anu.5.tmp", false},
                        {"plan.anu.5.tmp", false},           {".plan.anu.5.tmp.bak", false}};
  for (const Case& c : cases) {
    Put(dir_ / c.name, "Rest", 0600);
    // Has to follow the writing, which would set the time to now again.
    fs::last_write_time(dir_ / c.name, old);
  }
  Put(dir_ / ".plan.anu.42.tmp", "wird gerade geschrieben", 0600);  // fresh: a save in progress
  // Name and age both fit, but it is a folder, and only files may be removed.
  fs::create_directory(dir_ / ".plan.anu.43.tmp");
  fs::last_write_time(dir_ / ".plan.anu.43.tmp", old);

  ASSERT_EQ(WriteFileAtomically((dir_ / "plan.anu").string(), "neu"), std::nullopt);
  for (const Case& c : cases) EXPECT_EQ(fs::exists(dir_ / c.name), !c.left) << c.name;
  EXPECT_TRUE(fs::exists(dir_ / ".plan.anu.42.tmp"));
  EXPECT_TRUE(fs::is_directory(dir_ / ".plan.anu.43.tmp"));
  EXPECT_EQ(Read(dir_ / "plan.anu"), "neu");
  // The second save of an existing file cleans as well.
  Put(dir_ / ".plan.anu.8.tmp", "Rest", 0600);
  fs::last_write_time(dir_ / ".plan.anu.8.tmp", old);
  ASSERT_EQ(WriteFileAtomically((dir_ / "plan.anu").string(), "neuer"), std::nullopt);
  EXPECT_FALSE(fs::exists(dir_ / ".plan.anu.8.tmp"));
}

// Saves of two long names that share their first 240 bytes, each interrupted
// (the process is stopped by the file size limit in the middle of writing):
// each later save removes its own leftover only.
TEST_F(AtomicFile, LongNamesSharingTheirStartKeepTheirLeftoversApart) {
  const std::string common(240, 'x');
  const fs::path a = dir_ / (common + "1.anu"), b = dir_ / (common + "2.anu");
  const auto old = fs::file_time_type::clock::now() - std::chrono::minutes(10);
  // The temporary file an interrupted save of `p` leaves, made old.
  auto interruptedSave = [&](const fs::path& p) {
    const pid_t child = fork();
    if (child == 0) {
      const rlimit none{0, 0}, small{10, 10};
      setrlimit(RLIMIT_CORE, &none);
      setrlimit(RLIMIT_FSIZE, &small);
      WriteFileAtomically(p.string(), std::string(100, 'z'));
      _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ);
    std::vector<fs::path> tmps;
    for (const auto& e : fs::directory_iterator(dir_))
      if (e.path().extension() == ".tmp" && fs::last_write_time(e.path()) != old) tmps.push_back(e.path());
    EXPECT_EQ(tmps.size(), 1u);
    if (tmps.empty()) return fs::path();
    EXPECT_LE(tmps[0].filename().string().size(), 255u);
    fs::last_write_time(tmps[0], old);
    return tmps[0];
  };
  const fs::path leftA = interruptedSave(a), leftB = interruptedSave(b);
  ASSERT_FALSE(leftA.empty());
  ASSERT_FALSE(leftB.empty());
  // A leftover named by the first 200 bytes only could be either's: it stays.
  const fs::path ambiguous = dir_ / ("." + std::string(200, 'x') + ".5.tmp");
  Put(ambiguous, "Rest", 0600);
  fs::last_write_time(ambiguous, old);

  ASSERT_EQ(WriteFileAtomically(a.string(), "neu"), std::nullopt);
  EXPECT_FALSE(fs::exists(leftA));
  EXPECT_TRUE(fs::exists(leftB));
  ASSERT_EQ(WriteFileAtomically(b.string(), "neu"), std::nullopt);
  EXPECT_FALSE(fs::exists(leftB));
  EXPECT_TRUE(fs::exists(ambiguous));
  EXPECT_EQ(Read(a), "neu");
  EXPECT_EQ(Read(b), "neu");
}

TEST_F(AtomicFile, WriteProtectedFileIsRefusedUnchanged) {
  // A folder the unprivileged user may write, holding a file nobody may write.
  chmod(dir_.c_str(), 0777);
  const fs::path file = dir_ / "schreibgeschuetzt.anu";
  Put(file, "alt", 0444);
  if (geteuid() == 0) {
    // The child then owns the file, so the refusal rests on the mode and not on a foreign owner.
    ASSERT_EQ(chown(file.c_str(), kNobody, kNobody), 0);
  }
  // The child reports 0 for a refusal with the expected reason, 1 for a save that went through and
  // 2 for another error; 90 and 99 come from the helper.
  const int result = AsUnprivileged([&] {
    const auto err = WriteFileAtomically(file.string(), "neu");
    if (!err) return 1;
    return err->find("schreibgeschützt") != std::string::npos ? 0 : 2;
  });
  EXPECT_EQ(result, 0);
  EXPECT_EQ(Read(file), "alt");
  EXPECT_EQ(Mode(file), 0444u);
}

TEST_F(AtomicFile, RootKeepsTheOwnerOfAnotherUsersFile) {
  if (geteuid() != 0) {
    GTEST_SKIP() << "only root may give a file to another user";
  }
  const fs::path file = dir_ / "fremd.anu";
  Put(file, "alt", 0640);
  // A file newly created by root would belong to root, so a save that replaces this one must hand
  // over user and group as well as the mode, or its owner could lose access.
  ASSERT_EQ(chown(file.c_str(), kNobody, kNobody), 0);
  ASSERT_EQ(WriteFileAtomically(file.string(), "neu"), std::nullopt);
  struct stat st {};
  ASSERT_EQ(stat(file.c_str(), &st), 0);
  EXPECT_EQ(st.st_uid, kNobody);
  EXPECT_EQ(st.st_gid, kNobody);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  EXPECT_EQ(Read(file), "neu");
}

}  // namespace
}  // namespace fa3
