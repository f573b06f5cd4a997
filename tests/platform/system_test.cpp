/*
 * Tests the platform's single-instance lock, the program folder lookup and the processor feature
 * query on the headless fixture. SystemTest saves the four variables that choose the lock folder
 * in SetUp and puts each back in TearDown, then points XDG_RUNTIME_DIR at the test folder so locks
 * land there unless a test says otherwise. TryInChild forks a process that tries the same lock
 * name and reports through its exit status, so tests can see whether another process is shut out.
 */
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/files/file.h"
#include "platform/system/system.h"
#include "tests/support/headless_fixture.h"

namespace {

// The variables that choose the lock's folder, put back after each test.
constexpr const char* kLockVariables[] = {"XDG_RUNTIME_DIR", "XDG_CACHE_HOME", "HOME", "TMPDIR"};

class SystemTest : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    for (const char* name : kLockVariables) {
      const char* old = std::getenv(name);
      // Whether the variable existed is kept apart from its value, so TearDown can unset the ones
      // that were absent instead of setting them to an empty string.
      m_Saved.push_back({name, old != nullptr, old != nullptr ? old : ""});
    }
    setenv("XDG_RUNTIME_DIR", TempDir().c_str(), 1);
  }
  void TearDown() override {
    for (const Saved& v : m_Saved) {
      if (v.had) {
        setenv(v.name, v.value.c_str(), 1);
      } else {
        unsetenv(v.name);
      }
    }
    HeadlessTest::TearDown();
  }

  // Exit status of a child process that tries the lock: 0 got it, 1 did not.
  static int TryInChild(const std::string& name) {
    // The child leaves through _exit, which skips atexit handlers and stdio flushing in the forked
    // copy of the test process.
    const pid_t pid = fork();
    if (pid == 0) {
      plat::SingleInstance s;
      _exit(s.Acquire(name) ? 0 : 1);
    }
    int status = -1;
    waitpid(pid, &status, 0);
    // A child that did not exit normally, for example one killed by a signal, gives -1, which is
    // neither answer.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

 private:
  struct Saved {
    const char* name;
    bool had;
    std::string value;
  };
  std::vector<Saved> m_Saved;
};

TEST_F(SystemTest, SingleInstanceAcrossProcesses) {
  const std::string name = "_Q_E_L_1_9_";
  plat::SingleInstance first;
  ASSERT_TRUE(first.Acquire(name));
  // The lock file is the name plus ".lock" in XDG_RUNTIME_DIR, which SetUp pointed at TempDir().
  EXPECT_TRUE(plat::FileExists(TempDir() + name + ".lock"));
  EXPECT_EQ(TryInChild(name), 1);
  plat::SingleInstance second;  // a second open in this process conflicts too
  testing::internal::CaptureStderr();
  // Losing to a running instance writes nothing and leaves Failure() empty, unlike the folder
  // errors in the test below.
  EXPECT_FALSE(second.Acquire(name));
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");  // another instance runs: not a word
  EXPECT_EQ(second.Failure(), "");
  first.Release();
  EXPECT_FALSE(first.Held());
  EXPECT_EQ(TryInChild(name), 0);
  // An object whose Acquire failed can try again and succeed.
  EXPECT_TRUE(second.Acquire(name));
}

// A process the holder forks (a box shown in a process of its own) does not
// keep the lock once the holder is gone.
TEST_F(SystemTest, SingleInstanceIsNotKeptByAChildOfTheHolder) {
  const std::string name = "_Q_E_L_1_9_";
  int gate[2];
  // The child blocks reading this pipe; once every write end is closed its read returns 0 and it
  // exits.
  ASSERT_EQ(pipe(gate), 0);
  auto holder = std::make_unique<plat::SingleInstance>();
  ASSERT_TRUE(holder->Acquire(name));
  const pid_t child = fork();
  if (child == 0) {
    // The child must close its own copy of the write end, or its read would never see end of file.
    close(gate[1]);
    char c;
    _exit(read(gate[0], &c, 1) < 0 ? 1 : 0);  // lives until the test lets it go
  }
  ASSERT_GT(child, 0);
  close(gate[0]);
  EXPECT_EQ(TryInChild(name), 1);
  holder.reset();
  // The forked child is still alive here, so the lock being free shows it did not inherit the
  // hold.
  EXPECT_EQ(TryInChild(name), 0);
  close(gate[1]);
  int status = -1;
  waitpid(child, &status, 0);
}

TEST_F(SystemTest, SingleInstanceNameStaysInTheRuntimeFolder) {
  plat::SingleInstance s;
  // Each '.', '/' and ' ' becomes '_': "../x y" gives "___x_y", and the file stays inside the
  // runtime folder.
  ASSERT_TRUE(s.Acquire("../x y"));
  EXPECT_EQ(plat::FindFiles(TempDir(), "*.lock"), std::vector<std::string>{"___x_y.lock"});
}

TEST_F(SystemTest, SingleInstanceLockLivesInAFolderOfTheUsersOwn) {
  namespace fs = std::filesystem;
  const std::string mine = "qel-" + std::to_string(geteuid());
  auto makeDir = [&](const std::string& name, mode_t mode) {
    fs::create_directories(TempDir() + name);
    // The mode is set after creation because create_directories applies the umask.
    chmod((TempDir() + name).c_str(), mode);
  };
  auto modeOf = [](const std::string& path) {
    struct stat st;
    return lstat(path.c_str(), &st) == 0 ? static_cast<int>(st.st_mode & 07777) : -1;
  };
  makeDir("own", 0700);
  makeDir("open", 0755);           // others may look in
  makeDir("home", 0755);
  makeDir("shared", 01777);        // a shared temporary folder
  makeDir("taken/" + mine, 0777);  // someone was there first
  makeDir("elsewhere", 0700);
  fs::create_directories(TempDir() + "linked");
  // A link to a folder of the user's own stands where the per-user folder would be made.
  fs::create_directory_symlink(TempDir() + "elsewhere", TempDir() + "linked/" + mine);

  struct Case {
    const char* what;
    // Folders relative to the test folder; nullptr leaves the variable unset.
    const char* runtime;
    const char* cache;
    const char* home;
    const char* tmp;
    std::string lockFolder;  // empty: no lock can be made
  };
  // Each case expects the first acceptable folder: the runtime folder at 0700, else cache/qel,
  // else home/.cache/qel, else tmp/qel-<euid>; the last two cases expect the temporary choice to
  // be refused.
  const Case cases[] = {
      {"the runtime folder", "own", "open", "open", "shared", "own"},
      {"a runtime folder others may enter is passed over", "open", "cache", nullptr, "shared",
       "cache/qel"},
      {"the cache folder under the home folder", nullptr, nullptr, "home", "shared",
       "home/.cache/qel"},
      {"the temporary folder", nullptr, nullptr, nullptr, "shared", "shared/" + mine},
      {"a folder someone else made first", nullptr, nullptr, nullptr, "taken", ""},
      {"a link put in the folder's place", nullptr, nullptr, nullptr, "linked", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::pair<const char*, const char*> vars[] = {
        {"XDG_RUNTIME_DIR", c.runtime}, {"XDG_CACHE_HOME", c.cache}, {"HOME", c.home}, {"TMPDIR", c.tmp}};
    for (const auto& [name, value] : vars) {
      if (value != nullptr) {
        setenv(name, (TempDir() + value).c_str(), 1);
      } else {
        unsetenv(name);
      }
    }
    plat::SingleInstance s;
    testing::internal::CaptureStderr();
    const bool held = s.Acquire("_Q_E_L_1_9_");
    const std::string said = testing::internal::GetCapturedStderr();
    if (c.lockFolder.empty()) {
      EXPECT_FALSE(held);
      // On refusal, both stderr and Failure() name the rejected folder under the temporary folder,
      // and no lock file is made there.
      EXPECT_NE(said.find(TempDir() + c.tmp + "/" + mine), std::string::npos) << said;
      EXPECT_NE(said.find(s.Failure()), std::string::npos) << s.Failure();  // for the caller's box
      EXPECT_NE(s.Failure().find(TempDir() + c.tmp + "/" + mine), std::string::npos);
      EXPECT_FALSE(plat::FileExists(TempDir() + c.tmp + "/" + mine + "/_Q_E_L_1_9_.lock"));
    } else {
      EXPECT_TRUE(held);
      EXPECT_EQ(said, "");
      EXPECT_EQ(s.Failure(), "");
      EXPECT_TRUE(plat::FileExists(TempDir() + c.lockFolder + "/_Q_E_L_1_9_.lock"));
      // Every folder the lock ends up in is private to the user.
      EXPECT_EQ(modeOf(TempDir() + c.lockFolder), 0700);
    }
  }
}

TEST_F(SystemTest, ProgramFolder) {
  EXPECT_EQ(plat::ProgramFolder(), TempDir());  // QEL_GAME_DIR, set by the fixture
  setenv("QEL_GAME_DIR", "rel/dir", 1);
  // A relative folder is resolved against the working directory and given a trailing slash.
  EXPECT_EQ(plat::ProgramFolder(), std::filesystem::current_path().string() + "/rel/dir/");
  unsetenv("QEL_GAME_DIR");
  const std::string exe = plat::ProgramPath();
  EXPECT_EQ(std::filesystem::path(exe).filename(), "qel_tests_platform");
  // Without the variable, the folder is the running test binary's own, again ending in a slash.
  EXPECT_EQ(plat::ProgramFolder(), std::filesystem::path(exe).parent_path().string() + "/");
}

TEST(System, ProcessorFeatures) {
  const plat::CpuFeatures f = plat::QueryCpu();
#if defined(__x86_64__)
  EXPECT_TRUE(f.hasCpuid && f.mmx && f.cmov && f.sse2);  // every x86-64 has them
#else
  EXPECT_FALSE(f.mmx);
#endif
}

}  // namespace
