// The installation: setup.ini beside the program or on a disc, the registry
// key it names, where the voice archive is looked for, and the copy that is
// not the installed one starting the installed one at exit.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <string>
#include <vector>

#include "app/app_base.h"
#include "app/game_archive.h"
#include "app/qel_base.h"
#include "frame/arc.h"
#include "platform/sjis.h"
#include "platform/system.h"
#include "tests/app/app_test_fixture.h"
#include "tests/support/aos_writer.h"

namespace {

class InstallConfigTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    m_Exe = plat::ProgramPath().substr(plat::ProgramPath().rfind('/') + 1);
  }
  // The registry key of the fixture's setup.ini with these lines.
  void WriteKey(const std::string& lines) {
    WriteFile("config/qel/registry.ini", "[Software\\Tamsolde\\qel-test]\n" + lines);
  }
  // A core that reads the configuration as start-up does.
  std::unique_ptr<CQelBase> ReadConfig() {
    auto core = std::make_unique<CQelBase>();
    EXPECT_EQ(core->TakeProgramPath(), 1);
    core->ReadInstallConfig();
    return core;
  }
  std::string m_Exe;
};

TEST_F(InstallConfigTest, SetupIniIsTakenBesideTheProgramElseFromADisc) {
  ASSERT_TRUE(plat::RemoveFile(PathOf("setup.ini")));
  struct Case {
    const char* beside;  // file name beside the program, or null
    bool onDisc;
    std::string expected;  // the file in use, relative to the test folder
  };
  const Case cases[] = {
      {"setup.ini", false, "setup.ini"},
      {"SETUP.INI", true, "SETUP.INI"},  // beside wins, whatever the case
      {nullptr, true, "disc/Setup.Ini"},
  };
  SetEnv("QEL_MEDIA_ROOTS", TempDir() + "empty:" + TempDir() + "disc");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    if (c.beside) WriteFile(c.beside, "[Reg]\nSubKey=qel-test\n");
    if (c.onDisc) WriteFile("disc/Setup.Ini", "[Reg]\nSubKey=qel-test\n");
    auto core = ReadConfig();
    EXPECT_EQ(plat::ResolvePath(core->m_szSetupIniPath), PathOf(c.expected));
    if (c.beside) plat::RemoveFile(PathOf(c.beside));
    plat::RemoveFile(PathOf("disc/Setup.Ini"));
  }
  EXPECT_TRUE(Platform().Boxes().empty());
}

TEST_F(InstallConfigTest, AMissingFileOrKeyIsShownAndTheGameRunsAsAFullInstall) {
  struct Case {
    const char* ini;  // null: no setup.ini anywhere
    const char8_t* message;
  };
  const Case cases[] = {
      {nullptr, u8"初期化ファイルが開けませんでした。"},
      {"[Reg]\nSubKey=0\n", u8"初期化ファイルのレジストリ指定で失敗しました。"},
      {"[Other]\nSubKey=qel-test\n", u8"初期化ファイルのレジストリ指定で失敗しました。"},
  };
  WriteKey("Path=/elsewhere/\n");  // never read in these cases
  for (const Case& c : cases) {
    SCOPED_TRACE(plat::SjisToUtf8(Sjis(c.message)));
    plat::RemoveFile(PathOf("setup.ini"));
    if (c.ini) WriteFile("setup.ini", c.ini);
    const size_t before = Platform().Boxes().size();
    Platform().ExpectBox(IDOK);
    auto core = ReadConfig();
    ASSERT_EQ(Platform().Boxes().size(), before + 1);
    EXPECT_EQ(Platform().Boxes().back().text, Sjis(c.message));
    EXPECT_EQ(plat::SjisToUtf8(Platform().Boxes().back().caption), "QEL");
    EXPECT_EQ(core->m_InstallPath.Path(), core->m_ModulePath.Path());
    EXPECT_EQ(core->m_bFullInstall, 1);
    EXPECT_TRUE(core->IsInstalledCopy());
  }
}

// Every path the installation keeps takes as much as a file path may; one
// past that is said to be too long, never cut.
TEST_F(InstallConfigTest, EveryPathTakesTheFileLimitAndOneTooLongIsSaid) {
  std::string deep;  // 320 characters, past the 260 of a short path buffer
  while (deep.size() < 320) deep += std::string(63, 'd') + "/";
  WriteFile(deep + "setup.ini", "[Reg]\nSubKey=qel-test\n");
  SetEnv("QEL_GAME_DIR", TempDir() + deep);
  WriteKey("InstType=0\n");
  auto core = ReadConfig();
  EXPECT_TRUE(Platform().Boxes().empty());
  EXPECT_EQ(plat::ResolvePath(core->m_szSetupIniPath), PathOf(deep + "setup.ini"));
  core->LocateVoiceArchive();
  EXPECT_EQ(plat::ResolvePath(core->m_szVoiceArcPath), plat::ResolvePath(TempDir() + deep + "CV.AOS"));

  const auto tooLong = [](const std::string& path) { return Sjis(u8"パスが長すぎます\n「 ") + path + Sjis(u8" 」"); };
  struct Case {
    std::string folder;  // the installed folder the key names
    std::string exe;
    std::string said;  // the path said to be too long
  };
  const std::string over(4100, 'o');
  const std::string nearly(CFilePath::kMaxPath - 2 - m_Exe.size(), 'n');  // fits with this program's name
  const Case cases[] = {
      {"/" + over + "/", "", "/" + over + "/" + m_Exe},  // the installed program's folder
      {"/" + nearly + "/", m_Exe + "x", "/" + nearly + "/" + m_Exe + "x"},  // the file named in it
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.said.size());
    WriteKey("Path=" + c.folder + "\nInstType=0\n" + (c.exe.empty() ? "" : "Exe=" + c.exe + "\n"));
    const size_t before = Platform().Boxes().size();
    Platform().ExpectBox(IDOK);
    core = ReadConfig();
    core->LocateVoiceArchive();
    ASSERT_EQ(Platform().Boxes().size(), before + 1);
    EXPECT_EQ(Platform().Boxes().back().text, tooLong(c.said));
    // The running copy stands in for the program the key cannot name.
    EXPECT_EQ(core->m_InstallPath.Path(), core->m_ModulePath.Path());
    EXPECT_EQ(plat::ResolvePath(core->m_szVoiceArcPath), plat::ResolvePath(TempDir() + deep + "CV.AOS"));
  }

  // The program's own folder past the limit ends the start with the same words.
  const std::string folder = TempDir() + over + "/";
  SetEnv("QEL_GAME_DIR", folder);
  Platform().ExpectBox(IDOK);
  core = std::make_unique<CQelBase>();
  EXPECT_EQ(core->TakeProgramPath(), 0);
  EXPECT_EQ(Platform().Boxes().back().text, tooLong(folder + m_Exe));
}

// An archive of a game folder that deep opens while its path takes as much as
// a file path may; one byte more is said to be too long, by its whole path.
TEST_F(InstallConfigTest, AnArchivePastTheFileLimitIsSaidAndLeftClosed) {
  std::vector<uint8_t> bytes;
  ASSERT_TRUE(aos::BuildArchive("GRP.AOS", {{"a.bmp", {1, 2, 3}}}, &bytes));
  for (const size_t extra : {0, 1}) {
    SCOPED_TRACE(extra);
    std::string folder = TempDir();
    const size_t size = CFilePath::kMaxPath - std::string("GRP.AOS").size() + extra;
    // Folders of at most 201 bytes and their separators: no doubled separator.
    while (size - folder.size() > 202) folder += std::string(200, 'f') + "/";
    folder += std::string(size - folder.size() - 1, 'f') + "/";
    ASSERT_EQ(folder.size(), size);
    if (extra == 0) WriteFile(folder.substr(TempDir().size()) + "GRP.AOS", bytes);
    SetEnv("QEL_GAME_DIR", folder);
    if (extra) Platform().ExpectBox(IDOK);
    const size_t before = Platform().Boxes().size();
    CArc arc;
    CArc* global = nullptr;
    OpenGameArchive(&arc, &global, "GRP.AOS");
    EXPECT_EQ(global, &arc);
    EXPECT_EQ(arc.IsOpen(), extra == 0);
    ASSERT_EQ(Platform().Boxes().size(), before + extra);
    if (extra) {
      EXPECT_EQ(Platform().Boxes().back().text,
                Sjis(u8"パスが長すぎます\n「 ") + folder + "GRP.AOS" + Sjis(u8" 」"));
      EXPECT_EQ(Platform().Boxes().back().caption, "QEL");
    }
  }
}

TEST_F(InstallConfigTest, TheKeyNamesTheInstalledProgramAndWhereTheVoicesAre) {
  // A folder that holds the running program's name and not one byte more.
  std::string deep = "/";
  const size_t deepSize = CFilePath::kMaxPath - m_Exe.size();
  while (deep.size() < deepSize) deep += std::string(std::min<size_t>(200, deepSize - deep.size() - 1), 'd') + "/";
  struct Case {
    std::string lines;
    std::string installPath;  // "" : the running program's
    int fullInstall;
    std::string exeName;  // "" : the running program's name
    bool tooLong = false;  // said to be too long
  };
  const Case cases[] = {
      {"", "", 1, ""},
      {"Path=/opt/game/\nInstType=1\nExe=game.bin\n", "/opt/game/game.bin", 0, "game.bin"},
      {"Path=/opt/game/\nInstType=0\n", "/opt/game/" + m_Exe, 1, ""},
      {"Path=/opt/game\nExe=game.bin\n", "/opt/game/game.bin", 1, "game.bin"},  // the separator supplied
      {"InstType=2\nExe=other\n", TempDir() + "other", 1, "other"},
      // What the file names is started at exit: only a folder from the root
      // and a plain file name count.
      {"Path=opt/game/\nExe=../evil\n", "", 1, ""},
      {"Path=/opt/game/\nExe=sub/prog\n", "/opt/game/" + m_Exe, 1, ""},
      // A name too long for the folder names no program: this copy is the one.
      {"Path=" + deep + "\n", deep + m_Exe, 1, ""},
      {"Path=" + deep + "\nExe=" + m_Exe + "x\n", "", 1, m_Exe + "x", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lines);
    WriteKey(c.lines);
    if (c.tooLong) Platform().ExpectBox(IDOK);
    auto core = ReadConfig();
    EXPECT_EQ(core->m_InstallPath.Path(), c.installPath.empty() ? core->m_ModulePath.Path() : c.installPath);
    EXPECT_EQ(core->m_bFullInstall, c.fullInstall);
    EXPECT_EQ(core->m_strExeName, c.exeName.empty() ? m_Exe : c.exeName);
  }
  // A damaged registry file gives the defaults and stays as it was.
  WriteFile("config/qel/registry.ini", "[Software\\Tamsolde\\qel-test]\nPath /opt/\n");
  auto core = ReadConfig();
  EXPECT_EQ(core->m_InstallPath.Path(), core->m_ModulePath.Path());
  EXPECT_EQ(core->m_bFullInstall, 1);
}

TEST_F(InstallConfigTest, TheInstalledCopyIsKnownByItsPathOrItsFile) {
  std::string upper = TempDir();
  for (char& ch : upper) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  WriteFile("linked/.keep", "");
  ASSERT_EQ(symlink(plat::ProgramPath().c_str(), PathOf("linked/" + m_Exe).c_str()), 0);
  WriteFile("copy/" + m_Exe, "not the program");
  WriteFile(m_Exe, "the program as the game folder names it");
  struct Case {
    std::string path;
    bool installed;
  };
  const Case cases[] = {
      {TempDir(), true},                  // the same path
      {upper, true},                      // another letter case
      {TempDir() + "linked/", true},      // a link to the running file
      {TempDir() + "/", true},            // a doubled separator
      {TempDir() + "copy/", false},       // another file
      {TempDir().substr(0, TempDir().size() - 1), true},   // no trailing separator
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    WriteKey("Path=" + c.path + "\n");
    EXPECT_EQ(ReadConfig()->IsInstalledCopy(), c.installed);
  }
}

TEST_F(InstallConfigTest, TheVoiceArchiveIsLookedForOnTheDiscForAPartialInstall) {
  WriteFile("disc/cv.aos", "");
  SetEnv("QEL_MEDIA_ROOTS", TempDir() + "nodisc:" + TempDir() + "disc");
  struct Case {
    const char* instType;
    std::string expected;
  };
  const Case cases[] = {{"0", TempDir() + "CV.AOS"}, {"1", TempDir() + "disc/cv.aos"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.instType);
    WriteKey(std::string("InstType=") + c.instType + "\n");
    ASSERT_EQ(g_App.Init(), 1);
    EXPECT_EQ(plat::ResolvePath(g_App.m_pQelBase->m_szVoiceArcPath), plat::ResolvePath(c.expected));
    g_App.Exit();
  }
}

TEST_F(InstallConfigTest, AnotherCopyStartsTheInstalledOneAfterGivingBackTheLock) {
  WriteKey("Path=" + TempDir() + "installed/\nExe=game\n");
  bool lockFree = false;
  Platform().m_OnStartProgram = [&lockFree](const plat::HeadlessPlatform::StartedProgram&) {
    plat::SingleInstance probe;
    lockFree = probe.Acquire("_Q_E_L_1_9_");
  };
  EXPECT_EQ(g_App.Init(), 0);
  EXPECT_TRUE(Platform().Boxes().empty());
  EXPECT_TRUE(Platform().StartedPrograms().empty());
  g_App.Exit();
  Platform().m_OnStartProgram = nullptr;
  const auto started = Platform().StartedPrograms();
  ASSERT_EQ(started.size(), 1u);
  EXPECT_EQ(started[0].path, TempDir() + "installed/game");
  EXPECT_EQ(started[0].folder, TempDir() + "installed/");
  EXPECT_TRUE(lockFree);
}

TEST_F(InstallConfigTest, AnInstalledCopyThatCannotBeStartedIsSaidAndTheExitCodeSaysSo) {
  WriteKey("Path=" + TempDir() + "installed\nExe=game\n");
  ASSERT_EQ(g_App.Init(), 0);
  Platform().m_bStartProgramFails = true;
  Platform().ExpectBox(IDOK);
  EXPECT_EQ(g_App.Exit(), 1);
  Platform().m_bStartProgramFails = false;
  ASSERT_EQ(Platform().StartedPrograms().size(), 1u);
  EXPECT_EQ(Platform().StartedPrograms()[0].path, TempDir() + "installed/game");
  ASSERT_EQ(Platform().Boxes().size(), 1u);
  EXPECT_EQ(plat::SjisToUtf8(Platform().Boxes()[0].text),
            reinterpret_cast<const char*>(u8"インストールされたプログラムを起動できませんでした。\n") + TempDir() +
                "installed/game");
  EXPECT_EQ(plat::SjisToUtf8(Platform().Boxes()[0].caption), "QEL");
  // A copy that started the installed one, or ran itself, ends with 0.
  ASSERT_EQ(g_App.Init(), 0);
  EXPECT_EQ(g_App.Exit(), 0);
  WriteKey("");
  ASSERT_EQ(g_App.Init(), 1);
  EXPECT_EQ(g_App.Exit(), 0);
}

}  // namespace
