// The engine core's start-up: the tables, the lists and the first script, and
// the start-ups that stop.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "app/app_base.h"
#include "app/qel_base.h"
#include "frame/arc.h"
#include "frame/key_manager.h"
#include "scenario/saved/settings.h"
#include "graphics/picture/alpha_table.h"
#include "graphics/image/image_buffer.h"
#include "graphics/screen/screen_mode.h"
#include "graphics/screen/virtual_screen.h"
#include "platform/file.h"
#include "platform/sjis.h"
#include "scenario/core_calls.h"
#include "scenario/saved/global_vars.h"
#include "scenario/saved/system_data.h"
#include "scenario/message/msg_system.h"
#include "scenario/script/named_constants.h"
#include "scenario/script/script_context.h"
#include "scenario/script/script_file.h"
#include "scenario/script/script_position.h"
#include "scenario/commands/window_title.h"
#include "tests/app/app_test_fixture.h"

namespace {

std::vector<std::string> Names(CVarNode* list) {
  std::vector<std::string> out;
  for (CVarNode* n = list; n; n = n->m_pNext) out.push_back(n->m_szName);
  return out;
}

}  // namespace

namespace {

// system.dat from the live settings but for these screen and smooth-cursor values.
class SavedSettingsTest : public AppTest {
 protected:
  void WriteSettings(int screenMode, int smoothCursor) {
    g_bSmoothCursor = smoothCursor;
    std::vector<uint8_t> image = SystemDataImage();
    image[0] = static_cast<uint8_t>(screenMode);  // the first word, little-endian
    WriteFile("save/system.dat", image);
    g_bSmoothCursor = 0;
  }
  // The screen mode word system.dat holds now.
  int SavedScreenMode() {
    const std::vector<uint8_t> file = ReadFile("save/system.dat");
    return file.size() < 4 ? -1 : file[0] | file[1] << 8 | file[2] << 16 | file[3] << 24;
  }
  void TearDown() override {
    g_nScreenMode = 0;
    g_bSmoothCursor = 0;
    StartScreenModeForRun(-1);  // no later test inherits this run's choice
    AppTest::TearDown();
  }
};

}  // namespace

TEST_F(SavedSettingsTest, TheSmoothCursorSettingReachesTheCursorThread) {
  for (int smooth : {1, 0}) {
    SCOPED_TRACE(smooth);
    WriteSettings(0, smooth);
    ASSERT_EQ(g_App.Init(), 1);
    EXPECT_EQ(g_App.m_pKeyManager->m_Mouse.m_bSmoothCursor, smooth);
    g_App.Exit();
  }
}

// QEL_SCREEN_MODE is this run's mode, 0 included; system.dat keeps the
// player's choice unless the player picks a mode on the settings screen.
TEST_F(SavedSettingsTest, TheEnvironmentsScreenModeIsThisRunsAlone) {
  struct Case {
    const char* asked;
    int saved;
    int run;
    int picked;  // a mode the settings screen switches to, -1 none
    int savedAfter;
  } cases[] = {
      {"1", 0, 1, -1, 0}, {"2", 0, 2, -1, 0}, {"0", 2, 0, -1, 2}, {"0", 1, 0, -1, 1},
      {"", 1, 1, -1, 1},  {"3", 2, 2, -1, 2}, {"1", 0, 1, 2, 2},  {"2", 1, 2, 2, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("asked ") + c.asked + ", saved " + std::to_string(c.saved));
    SetEnv("QEL_SCREEN_MODE", c.asked);
    WriteSettings(c.saved, 0);
    ASSERT_EQ(g_App.Init(), 1);
    EXPECT_EQ(g_nScreenMode, c.run);
    EXPECT_EQ(Platform().HasMenu(Platform().MainWindow()), c.run == 0);
    if (c.picked >= 0) SetScreenMode(Platform().MainWindow(), c.picked);
    // The player quits.
    Platform().ExpectBox(IDOK);
    Platform().Close();
    for (int i = 0; i < 100 && g_App.m_pQelBase->PumpOnce(); ++i) {
    }
    g_App.Exit();
    EXPECT_EQ(SavedScreenMode(), c.savedAfter);
  }
}

TEST_F(AppTest, BlendTablesHoldTheirEdgeValues) {
  auto* core = new CQelBase;
  CAlphaTables& t = core->m_AlphaTables;
  // The core builds no blend plane before a fade asks for one.
  EXPECT_EQ(t.m_AlphaBlendTable[100][200][50], 0);
  const uint8_t* whole = AlphaBlendPlane(&t, 255);
  const uint8_t* none = AlphaBlendPlane(&t, 0);
  for (int v = 0; v < 256; ++v) {
    EXPECT_EQ(t.m_AlphaMulTable[255][v], v);
    EXPECT_EQ(t.m_AlphaMulTable[0][v], 0);
    for (int d = 0; d < 256; d += 15) {
      EXPECT_EQ(whole[v * 256 + d], v);
      EXPECT_EQ(none[v * 256 + d], d);
    }
  }
  EXPECT_EQ(t.m_AlphaMulTable[128][200], 200 * 129 / 256);
  EXPECT_EQ(AlphaBlendPlane(&t, 100)[200 * 256 + 50], 200 * 101 / 256 + 50 * 156 / 256);
  delete core;
}

TEST_F(AppTest, StartUpReachesTheFirstScriptWithTheEngineReady) {
  ASSERT_EQ(g_App.Init(), 1);
  CQelBase& core = *g_App.m_pQelBase;
  EXPECT_TRUE(Platform().Boxes().empty());

  EXPECT_STREQ(g_ScriptRoot.m_szFile, "START");
  EXPECT_STREQ(g_szSection, "START");
  EXPECT_STREQ(g_szSubLabel, "");
  EXPECT_NE(FindLabel(&g_pLabelList, "START"), nullptr);
  EXPECT_EQ(g_pfnFrameProc, &MsgSystemReset);
  EXPECT_EQ(core.m_bSaveEnabled, 0);
  EXPECT_EQ(core.m_bLoadEnabled, 0);
  EXPECT_STREQ(g_szTitle, "Yorvane");
  EXPECT_EQ(g_App.m_pKeyManager->m_Mouse.m_bSmoothCursor, g_bSmoothCursor);

  EXPECT_EQ(Names(g_ScriptRoot.m_pVars), (std::vector<std::string>{"reg", "dbg", "bgm"}));
  EXPECT_EQ(Names(g_ScriptRoot.m_pStack), std::vector<std::string>{"top"});
  const std::vector<std::string> constants = Names(g_pConstList);
  ASSERT_EQ(constants.size(), 49u);
  struct Constant {
    const char* name;
    int32_t value;
  } probes[] = {{"ALL", -1}, {"MEMBER", 3}, {"BL_EXT", 4}, {"OL_WB", 18}, {"EF_RRL", 17}, {"NON", 0xFFF3}};
  for (const Constant& c : probes) {
    CVarNode* node = VarListFind(&g_pConstList, c.name);
    ASSERT_NE(node, nullptr) << c.name;
    EXPECT_EQ(node->m_nType, VT_INT);
    EXPECT_EQ(VarInt(node), c.value) << c.name;
  }
  EXPECT_EQ(constants.front(), "ALL");
  EXPECT_EQ(constants.back(), "NON");

  // "%Mode01" is set for the title screen.
  CVarNode* mode01 = VarListFind(&g_pGlobalVarList, "Mode01");
  ASSERT_NE(mode01, nullptr);
  EXPECT_EQ(VarInt(mode01), 1);

  EXPECT_NE(g_pImageBuf, nullptr);
  EXPECT_NE(g_pPackedBuf, nullptr);
  ASSERT_NE(g_apAlphaTable[255], nullptr);
  EXPECT_EQ(g_apAlphaTable[255][255], 255);
  EXPECT_EQ(g_apAlphaTable[128][255], 128);
  EXPECT_NE(g_pVsFront, nullptr);
  ASSERT_NE(core.m_pBackBuffer, nullptr);
  EXPECT_EQ(core.m_pBackBuffer->Width(), 1024);
  EXPECT_EQ(core.m_pBackBuffer->Height(), 600);

  // Missing archives are not reported; the globals point at the core's.
  EXPECT_EQ(g_pGrpArc, &core.m_arcGrp);
  EXPECT_EQ(g_pSeArc, &core.m_arcSe);
  EXPECT_FALSE(core.m_arcSe.IsOpen());
  EXPECT_EQ(std::string(core.m_szVoiceArcPath), TempDir() + "CV.AOS");
  EXPECT_TRUE(plat::IsDirectory(TempDir() + "save"));

  // The lower layers reach the core's runners, which do not run yet.
  EXPECT_EQ(CoreRunMsgBox(MSGBOX_QUIT), -1);
  EXPECT_EQ(CoreRunSaveMode(), 0);

  g_App.Exit();
  EXPECT_EQ(g_pGrpArc, nullptr);
  EXPECT_EQ(g_CoreCalls.RunMsgBox, nullptr);
  EXPECT_EQ(g_pImageBuf, nullptr);
  EXPECT_EQ(g_apAlphaTable[0], nullptr);
  // The settings and read marks were written at the end.
  EXPECT_FALSE(ReadFile("save/system.dat").empty());
  EXPECT_TRUE(plat::FileExists(PathOf("save/readal.dat")));
}

TEST_F(AppTest, AMissingFirstScriptIsShownAndTheProgramStillEnds) {
  ASSERT_TRUE(plat::RemoveFile(PathOf("txt/START.TXT")));
  Platform().ExpectBox(IDOK);  // the missing script; the stand-in then ends without a word
  const uint32_t start = Platform().Now();
  Platform().At(start + 300, [this] { Platform().Close(); });
  Platform().ExpectBox(IDOK);  // the quit question
  EXPECT_EQ(QelMain(), 0);
  const std::vector<plat::HeadlessPlatform::Box> boxes = Platform().Boxes();
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(plat::SjisToUtf8(boxes[0].text), "「 START 」スクリプトファイルは存在しません。");
  EXPECT_EQ(plat::SjisToUtf8(boxes[1].text), "終了してもよろしいですか？");
  EXPECT_EQ(Platform().MainWindow(), nullptr);
  EXPECT_EQ(g_App.m_pQelBase, nullptr);
}

// A pair of saved files a kill cut short between its two renames is put back
// as it was once the program has started, before any screen reads a slot.
TEST_F(AppTest, StartUpPutsBackAPairOfSavedFilesAKillCutShort) {
  WriteFile("save/pair.dat", "old picture");
  WriteFile("save/slot.dat", "old slot");
  const std::string picture = "new picture", slot = "new slot";
  plat::SetWriteStepProbe([](size_t step) { return step == 2 ? plat::WriteStep::kStop : plat::WriteStep::kGoOn; });
  EXPECT_FALSE(plat::WriteFilesAtomic({{PathOf("save/pair.dat"), picture.data(), picture.size()},
                                       {PathOf("save/slot.dat"), slot.data(), slot.size()}}));
  plat::SetWriteStepProbe(nullptr);
  ASSERT_EQ(ReadFile("save/pair.dat"), std::vector<uint8_t>(picture.begin(), picture.end()));  // as the kill left it
  ASSERT_EQ(g_App.Init(), 1);
  const std::string oldPicture = "old picture";
  EXPECT_EQ(ReadFile("save/pair.dat"), std::vector<uint8_t>(oldPicture.begin(), oldPicture.end()));
  EXPECT_EQ(plat::FindFiles(PathOf("save"), "*.tmp-*"), std::vector<std::string>{});
}

TEST_F(AppTest, AnEightBitDesktopStopsBeforeAnySavedDataIsTouched) {
  Platform().SetDesktopDepth(8, 60);
  Platform().ExpectBox(IDOK);
  EXPECT_EQ(g_App.Init(), 0);
  const std::vector<plat::HeadlessPlatform::Box> boxes = Platform().Boxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(plat::SjisToUtf8(boxes[0].text), "65536色以上のカラーモードでお楽しみ下さい。");
  EXPECT_EQ(plat::SjisToUtf8(boxes[0].caption), "中止");
  EXPECT_EQ(boxes[0].owner, nullptr);
  EXPECT_EQ(g_pVsFront, nullptr);
  g_App.Exit();
  EXPECT_FALSE(plat::FileExists(PathOf("save/system.dat")));
  EXPECT_FALSE(plat::FileExists(PathOf("save/global.dat")));
}

TEST_F(AppTest, ADesktopExactly1024WideStartsInFullScreenAt1024By600) {
  struct Case {
    int desktopW;
    int mode;
  } cases[] = {{1024, 2}, {1280, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.desktopW);
    Platform().SetDesktopSize(c.desktopW, 768);
    // The settings say window mode: the mode the case before kept is not read.
    std::remove(PathOf("save/system.dat").c_str());
    g_nScreenMode = 0;
    ASSERT_EQ(g_App.Init(), 1);
    EXPECT_EQ(g_nScreenMode, c.mode);
    EXPECT_EQ(Platform().HasMenu(Platform().MainWindow()), c.mode == 0);
    g_App.Exit();
  }
  g_nScreenMode = 0;
}
