// The real program on SDL's offscreen driver: it starts, runs, and ends
// cleanly on SIGINT, SIGTERM or SIGHUP, without the quit question and
// whatever box is open; a second copy started meanwhile ends at once.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "tests/support/hang_bound.h"

namespace fs = std::filesystem;

namespace {

// Each program gets the test's game folder, lock folder and configuration
// folder. Boxes take their default answer unless `answer` says how nobody
// answers them. `program` is started from its own folder as its game. Its
// standard error, where the boxes nobody answers are written, goes to `log`
// when one is named.
pid_t StartProgram(const std::string& dir, const char* answer = nullptr, const char* program = nullptr,
                   const std::string& log = "") {
  pid_t pid = fork();
  if (pid == 0) {
    if (!log.empty()) {
      const int fd = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
      if (fd < 0 || dup2(fd, STDERR_FILENO) < 0) _exit(127);
    }
    if (program == nullptr)
      setenv("QEL_GAME_DIR", dir.c_str(), 1);
    else
      unsetenv("QEL_GAME_DIR");
    setenv("XDG_RUNTIME_DIR", dir.c_str(), 1);
    setenv("XDG_CONFIG_HOME", (dir + "config").c_str(), 1);
    setenv("QEL_MEDIA_ROOTS", "", 1);
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    if (answer != nullptr) {
      setenv("QEL_AUTO_ANSWER", answer, 1);
    } else {
      unsetenv("QEL_AUTO_ANSWER");
    }
    if (program == nullptr) program = QEL_PROGRAM;
    execl(program, program, static_cast<char*>(nullptr));
    _exit(127);
  }
  return pid;
}

// The exit status, or -1 when only a hang could keep the program running so
// long (then it is killed).
int WaitExit(pid_t pid) {
  const auto end = std::chrono::steady_clock::now() + kHangBound;
  int status = 0;
  while (std::chrono::steady_clock::now() < end) {
    pid_t r = waitpid(pid, &status, WNOHANG);
    if (r == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  kill(pid, SIGKILL);
  waitpid(pid, &status, 0);
  return -1;
}

// True when the program still runs after the pause.
bool StillRunning(pid_t pid, std::chrono::milliseconds pause) {
  std::this_thread::sleep_for(pause);
  int status = 0;
  return waitpid(pid, &status, WNOHANG) == 0;
}

// True once `done()` holds while the program runs, however slowly a loaded
// machine runs it.
template <class Done>
bool RunsUntil(pid_t pid, Done done) {
  const auto end = std::chrono::steady_clock::now() + kHangBound;
  for (;;) {
    if (done()) return true;
    if (std::chrono::steady_clock::now() >= end || !StillRunning(pid, std::chrono::milliseconds(20))) return false;
  }
}

// True when the program took its single-instance lock in `dir` and still
// runs: its signal handlers are in place by then.
bool StartedUp(pid_t pid, const std::string& dir) {
  const bool locked = RunsUntil(pid, [&] {
    for (const auto& entry : fs::directory_iterator(dir))
      if (entry.path().extension() == ".lock") return true;
    return false;
  });
  return locked && StillRunning(pid, std::chrono::milliseconds(200));
}

// What the program has written to `log` so far.
std::string Logged(const std::string& log) {
  std::ifstream in(log, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// True once the program has written `text` to `log` and still runs.
bool Reported(pid_t pid, const std::string& log, const char8_t* text) {
  const std::string wanted = reinterpret_cast<const char*>(text);
  return RunsUntil(pid, [&] { return Logged(log).find(wanted) != std::string::npos; });
}

// The installation file every game ships.
void WriteSetupIni(const std::string& dir) {
  fs::create_directories(dir);
  std::ofstream(dir + "setup.ini", std::ios::binary) << "[Reg]\r\nSubKey=qel-test\r\n";
}

// The first script of the test's game, with CR LF line ends.
void WriteStartScript(const std::string& dir, const std::string& lines) {
  fs::create_directories(dir + "txt");
  std::ofstream out(dir + "txt/START.TXT", std::ios::binary);
  for (char c : "::START\n" + lines + "::END\n") {
    if (c == '\n') out << '\r';
    out << c;
  }
}

class ProgramTest : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "qel-program-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    m_Dir = pattern + "/";
    WriteStartScript(m_Dir, "pause\n");
    WriteSetupIni(m_Dir);
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(m_Dir, ec);
  }
  std::string m_Dir;
};

}  // namespace

TEST_P(ProgramTest, EndsCleanlyOnASignalAndASecondCopyEndsAtOnce) {
  pid_t first = StartProgram(m_Dir);
  ASSERT_GT(first, 0);
  ASSERT_TRUE(StartedUp(first, m_Dir));

  pid_t second = StartProgram(m_Dir);
  ASSERT_GT(second, 0);
  EXPECT_EQ(WaitExit(second), 0);
  EXPECT_TRUE(StillRunning(first, std::chrono::milliseconds(0)));

  ASSERT_EQ(kill(first, GetParam()), 0);
  EXPECT_EQ(WaitExit(first), 0);
}

INSTANTIATE_TEST_SUITE_P(Signals, ProgramTest, ::testing::Values(SIGINT, SIGTERM, SIGHUP),
                         [](const auto& info) { return std::string(sigabbrev_np(info.param)); });

using GameTest = ProgramTest;

TEST_F(GameTest, TheFirstScriptSetsTheTitleWaitsAndEndsTheProgram) {
  WriteStartScript(m_Dir, "title(\"qel test\")\nwait(200)\nexit\npause\n");
  pid_t pid = StartProgram(m_Dir, "ok");  // `exit` asks the player
  ASSERT_GT(pid, 0);
  EXPECT_EQ(WaitExit(pid), 0);
  // The settings were written at the end.
  EXPECT_TRUE(fs::exists(m_Dir + "save/system.dat"));
}

TEST_F(GameTest, AMissingFirstScriptStillEndsCleanly) {
  fs::remove(m_Dir + "txt/START.TXT");
  const std::string log = m_Dir + "stderr.txt";
  pid_t pid = StartProgram(m_Dir, nullptr, nullptr, log);
  ASSERT_GT(pid, 0);
  // Past the missing script's box the stand-in script runs: its return
  // ends the script without a second box, and the game goes on.
  ASSERT_TRUE(Reported(pid, log, u8"「 START 」スクリプトファイルは存在しません。")) << Logged(log);
  ASSERT_TRUE(StillRunning(pid, std::chrono::milliseconds(1000)));
  EXPECT_EQ(Logged(log).find("^ret"), std::string::npos) << Logged(log);
  ASSERT_EQ(kill(pid, SIGTERM), 0);
  EXPECT_EQ(WaitExit(pid), 0) << Logged(log);
}

// Nobody answers the start-up's box: a signal still ends the program as its
// shutdown does, with the settings and the read marks written.
TEST_F(GameTest, ASignalEndsTheProgramWhileABoxIsOpen) {
  fs::remove(m_Dir + "setup.ini");
  const std::string log = m_Dir + "stderr.txt";
  pid_t pid = StartProgram(m_Dir, "none", nullptr, log);
  ASSERT_GT(pid, 0);
  ASSERT_TRUE(Reported(pid, log, u8"初期化ファイルが開けませんでした。 [waiting]")) << Logged(log);
  ASSERT_TRUE(StillRunning(pid, std::chrono::milliseconds(300)));
  ASSERT_EQ(kill(pid, SIGTERM), 0);
  EXPECT_EQ(WaitExit(pid), 0) << Logged(log);
  EXPECT_TRUE(fs::exists(m_Dir + "save/system.dat"));
  EXPECT_TRUE(fs::exists(m_Dir + "save/readal.dat"));
}

// The installed copy cannot be started: the player is told where it was
// looked for, and the exit code says it failed.
TEST_F(GameTest, AnInstalledCopyThatCannotStartIsToldAndFails) {
  fs::create_directories(m_Dir + "config/qel");
  std::ofstream(m_Dir + "config/qel/registry.ini")
      << "[Software\\Tamsolde\\qel-test]\nPath=" << m_Dir << "gone\nExe=game\n";
  const std::string log = m_Dir + "stderr.txt";
  pid_t pid = StartProgram(m_Dir, nullptr, nullptr, log);
  ASSERT_GT(pid, 0);
  EXPECT_EQ(WaitExit(pid), 1) << Logged(log);
  EXPECT_NE(Logged(log).find(reinterpret_cast<const char*>(u8"インストールされたプログラムを起動できませんでした。\n") +
                             m_Dir + "gone/game"),
            std::string::npos)
      << Logged(log);
}

// The copy the player started is not the installed one: it starts the
// installed copy, which runs its own game, and ends.
TEST_F(GameTest, ACopyElsewhereStartsTheInstalledCopyAndEnds) {
  const std::string installed = m_Dir + "installed/", copy = m_Dir + "copy/";
  for (const std::string& dir : {installed, copy}) {
    WriteSetupIni(dir);
    fs::copy_file(QEL_PROGRAM, dir + "game");
  }
  WriteStartScript(installed, "wait(100)\nexit\npause\n");
  fs::create_directories(m_Dir + "config/qel");
  std::ofstream(m_Dir + "config/qel/registry.ini")
      << "[Software\\Tamsolde\\qel-test]\nPath=" << installed << "\nExe=game\n";

  pid_t pid = StartProgram(m_Dir, "ok", (copy + "game").c_str());
  ASSERT_GT(pid, 0);
  EXPECT_EQ(WaitExit(pid), 0);
  EXPECT_FALSE(fs::exists(copy + "save/system.dat"));  // the copy ran no game
  // The installed copy ran its game to its `exit`, which wrote its settings.
  const auto end = std::chrono::steady_clock::now() + kHangBound;
  while (!fs::exists(installed + "save/system.dat") && std::chrono::steady_clock::now() < end)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_TRUE(fs::exists(installed + "save/system.dat"));
  // It is not this test's child: make sure it is gone before the folder is.
  for (const auto& entry : fs::directory_iterator("/proc")) {
    std::error_code ec;
    if (fs::read_symlink(entry.path() / "exe", ec) == fs::path(installed + "game"))
      kill(std::stoi(entry.path().filename().string()), SIGKILL);
  }
}
