#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "platform/file.h"
#include "platform/system.h"
#include "tests/support/headless_fixture.h"

namespace {

class SystemTest : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    const char* old = std::getenv("XDG_RUNTIME_DIR");
    m_bHadRuntime = old != nullptr;
    if (old != nullptr) m_OldRuntime = old;
    setenv("XDG_RUNTIME_DIR", TempDir().c_str(), 1);
  }
  void TearDown() override {
    if (m_bHadRuntime) {
      setenv("XDG_RUNTIME_DIR", m_OldRuntime.c_str(), 1);
    } else {
      unsetenv("XDG_RUNTIME_DIR");
    }
    HeadlessTest::TearDown();
  }

  // Exit status of a child process that tries the lock: 0 got it, 1 did not.
  static int TryInChild(const std::string& name) {
    const pid_t pid = fork();
    if (pid == 0) {
      plat::SingleInstance s;
      _exit(s.Acquire(name) ? 0 : 1);
    }
    int status = -1;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

 private:
  bool m_bHadRuntime = false;
  std::string m_OldRuntime;
};

TEST_F(SystemTest, SingleInstanceAcrossProcesses) {
  const std::string name = "_Q_E_L_1_9_";
  plat::SingleInstance first;
  ASSERT_TRUE(first.Acquire(name));
  EXPECT_TRUE(plat::FileExists(TempDir() + name + ".lock"));
  EXPECT_EQ(TryInChild(name), 1);
  plat::SingleInstance second;  // a second open in this process conflicts too
  EXPECT_FALSE(second.Acquire(name));
  first.Release();
  EXPECT_FALSE(first.Held());
  EXPECT_EQ(TryInChild(name), 0);
  EXPECT_TRUE(second.Acquire(name));
}

TEST_F(SystemTest, SingleInstanceNameStaysInTheRuntimeFolder) {
  plat::SingleInstance s;
  ASSERT_TRUE(s.Acquire("../x y"));
  EXPECT_EQ(plat::FindFiles(TempDir(), "*.lock"), std::vector<std::string>{"___x_y.lock"});
}

TEST_F(SystemTest, ProgramFolder) {
  EXPECT_EQ(plat::ProgramFolder(), TempDir());  // QEL_GAME_DIR, set by the fixture
  setenv("QEL_GAME_DIR", "rel/dir", 1);
  EXPECT_EQ(plat::ProgramFolder(), std::filesystem::current_path().string() + "/rel/dir/");
  unsetenv("QEL_GAME_DIR");
  const std::string exe = plat::ProgramPath();
  EXPECT_EQ(std::filesystem::path(exe).filename(), "qel_tests_platform");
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
