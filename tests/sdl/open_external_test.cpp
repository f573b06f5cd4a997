// The desktop opener is started from PATH with the target as one argument,
// never through a shell: a stand-in xdg-open records what it was given.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>

#include "platform/sdl/sdl_platform.h"
#include "tests/support/hang_bound.h"

namespace {

namespace fs = std::filesystem;

class OpenExternalTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    m_pPlatform = std::make_unique<plat::SdlPlatform>();
    plat::Set(m_pPlatform.get());
    char pattern[] = "/tmp/qel-open-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    m_Dir = pattern;
    const char* path = std::getenv("PATH");
    m_OldPath = path ? path : "";
    setenv("PATH", m_Dir.c_str(), 1);
  }
  void TearDown() override {
    setenv("PATH", m_OldPath.c_str(), 1);
    plat::Set(nullptr);
    m_pPlatform.reset();
    fs::remove_all(m_Dir);
  }

  // An opener that writes each argument on a line of "args", whole once written.
  void InstallOpener() {
    const fs::path opener = m_Dir / "xdg-open";
    std::ofstream(opener) << "#!/bin/sh\n"
                             "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"" << (m_Dir / "args.tmp").string()
                          << "\"\n/bin/mv \"" << (m_Dir / "args.tmp").string() << "\" \"" << (m_Dir / "args").string()
                          << "\"\n";
    fs::permissions(opener, fs::perms::owner_all);
  }
  // What the opener was given; empty when it did not run.
  std::string ArgsSeen() {
    const fs::path args = m_Dir / "args";
    const auto end = std::chrono::steady_clock::now() + kHangBound;
    while (!fs::exists(args) && std::chrono::steady_clock::now() < end)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::ifstream in(args);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  std::unique_ptr<plat::SdlPlatform> m_pPlatform;
  fs::path m_Dir;
  std::string m_OldPath;
};

TEST_F(OpenExternalTest, TheTargetArrivesAsOneArgumentUntouched) {
  InstallOpener();
  const std::string target = "https://example.org/a b?x=$(touch pwned);'\"`id`";
  ASSERT_TRUE(m_pPlatform->OpenExternal(target));
  EXPECT_EQ(ArgsSeen(), target + "\n");
  EXPECT_FALSE(fs::exists(fs::current_path() / "pwned"));
}

TEST_F(OpenExternalTest, RefusesOptionsAndAMissingOpener) {
  InstallOpener();
  EXPECT_FALSE(m_pPlatform->OpenExternal("--help"));
  EXPECT_FALSE(m_pPlatform->OpenExternal(""));
  fs::remove(m_Dir / "xdg-open");
  EXPECT_FALSE(m_pPlatform->OpenExternal("https://example.org/"));
}

}  // namespace
