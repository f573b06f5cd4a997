// `ud` run from scripts: the effect it starts for each kind, the pictures it
// starts from, the rule mask, the windows and the wait.
#include <gtest/gtest.h>

#include <string>

#include "graphics/effects/effect_queue.h"
#include "graphics/scene/sprite.h"
#include "scenario/message/pending.h"
#include "scenario/message/text_mode.h"
#include "tests/scenario/picture_test_fixture.h"

namespace {

class UpdateCommandTest : public PictureTest {
 protected:
  // SetUp makes the screens and requires CreateEngineRecords to report exactly 1; Update then runs
  // one ud line and hands back a copy of g_EffectQueue[0] as the line left it.
  void SetUp() override {
    PictureTest::SetUp();
    MakeScreens();
    ASSERT_EQ(CreateEngineRecords(), 1);
  }
  // ud with the arguments; slot 0 afterwards.
  EffectSlot Update(const std::string& args) {
    RunLines("ud(" + args + ")");
    return g_EffectQueue[0];
  }
};

TEST_F(UpdateCommandTest, EachKindStartsItsEffect) {
  struct Case {
    const char* args;
    int code;
    int p5;
    bool started;  // p6 is the start time
  };
  // Each row gives the ud arguments, the expected code, p[4], and whether p[5] holds the start
  // time. The kinds 3, 9, 14, 40 and -1, and every negative length, come back as code 5 with p[4]
  // 0. That is the same code ud(0), a cut, gives in the test below.
  const Case cases[] = {
      {"1", 6, 1000, true},   {"1,300", 6, 300, true},  {"10", 9, 12, false}, {"13,5", 12, 5, false},
      {"15", 13, 12, false},  {"18,3", 16, 3, false},   {"19", 17, 1000, true}, {"39,50", 37, 50, true},
      {"25,700", 23, 700, true}, {"3,500", 5, 0, false}, {"9", 5, 0, false}, {"14", 5, 0, false},
      {"40", 5, 0, false},    {"-1", 5, 0, false},
      // A negative length never finished: a cut.
      {"1,-5", 5, 0, false},  {"11,-1", 5, 0, false},   {"16,-1", 5, 0, false},
  };
  for (const Case& c : cases) {
    // The clock moves 17 ms before each case, so a started effect's start time can never match one
    // an earlier case left in p[5].
    Platform().Advance(17);
    const int32_t now = static_cast<int32_t>(Platform().Now());
    const EffectSlot s = Update(c.args);
    EXPECT_EQ(s.nCode, c.code) << c.args;
    EXPECT_EQ(s.p[0], 0) << c.args;
    EXPECT_EQ(s.p[1], 0) << c.args;
    // p[2] and p[3] are 1024 and 600 for every kind, and p[0], p[1] and p[6] stay 0.
    EXPECT_EQ(s.p[2], 1024) << c.args;
    EXPECT_EQ(s.p[3], 600) << c.args;
    EXPECT_EQ(s.p[4], c.p5) << c.args;
    EXPECT_EQ(s.p[5], c.started ? now : 0) << c.args;
    EXPECT_EQ(s.p[6], 0) << c.args;
    EXPECT_EQ(g_nPending, PND_EFFECT) << c.args;
  }
}

TEST_F(UpdateCommandTest, TheWaitSwitchesSavingOffInTextModeZeroOnly) {
  struct Case {
    int mode;
    int enabled;
  };
  // Text mode 0 turns saving and loading off for the wait. Modes 1 and 2 leave both at the 1 set
  // on the next line.
  for (const Case& c : {Case{0, 0}, Case{1, 1}, Case{2, 1}}) {
    g_nTextMode = c.mode;
    m_Core.m_bSaveEnabled = m_Core.m_bLoadEnabled = 1;
    ScriptTrace t = RunLines("ud(1)");
    EXPECT_EQ(t.pending, PND_EFFECT);
    EXPECT_EQ(m_Core.m_bSaveEnabled, c.enabled) << c.mode;
    EXPECT_EQ(m_Core.m_bLoadEnabled, c.enabled) << c.mode;
  }
}

TEST_F(UpdateCommandTest, ACutKeepsAShownWindowAndComposesTheSystemSprites) {
  // With the window shown (1), the cut leaves it shown and composes at once, so no redraw is left
  // pending. With 2, the redraw flag is set instead.
  m_Window.m_nShown = 1;
  m_Core.m_bRedrawPending = 0;
  EffectSlot s = Update("0");
  EXPECT_EQ(s.nCode, 5);
  EXPECT_EQ(s.p[2], 1024);
  EXPECT_EQ(s.p[3], 600);
  EXPECT_EQ(g_nPending, PND_EFFECT);
  EXPECT_EQ(m_Window.m_nShown, 1);
  EXPECT_EQ(m_Core.m_bRedrawPending, 0);  // a full composition
  // Without a shown window the system sprites wait for the next redraw.
  m_Window.m_nShown = 2;
  Update("0");
  EXPECT_EQ(m_Window.m_nShown, 2);
  EXPECT_EQ(m_Core.m_bRedrawPending, 1);
}

TEST_F(UpdateCommandTest, ATransitionStartsFromTheBaseAndHidesEveryWindow) {
  CMsgWindow second{};
  second.m_nShown = 1;
  // Two windows, both shown, so the test proves a transition hides each window and not only the
  // current one. The table is put back at the end, after checks that are EXPECTs and so do not
  // return early.
  CMsgWindow* windows[2] = {&m_Window, &second};
  g_ppMsgWnd = windows;
  g_nMsgWndCount = 2;
  m_Window.m_nShown = 1;
  // The old base 0x112233 ends up on the front and clean screens, read back as 0x332211. The base
  // is refilled from g_dwFillColor 0x778899, read back as 0x998877.
  VsClear(g_pVsBase, 0x112233);
  VsClear(g_pVsFront, 0x445566);
  VsClear(g_pVsClean, 0x445566);
  g_dwFillColor = 0x778899;
  Update("1");
  EXPECT_EQ(PixelAt(g_pVsFront, 5, 5), 0x332211u);  // the old base, COLORREF read back
  EXPECT_EQ(PixelAt(g_pVsClean, 1000, 500), 0x332211u);
  EXPECT_EQ(PixelAt(g_pVsBase, 5, 5), 0x998877u);  // the new scene: the fill colour
  EXPECT_EQ(m_Window.m_nShown, 2);
  EXPECT_EQ(second.m_nShown, 2);
  EXPECT_EQ(m_Core.m_bRedrawPending, 1);
  g_ppMsgWnd = m_apWindow;
  g_nMsgWndCount = 1;
}

TEST_F(UpdateCommandTest, ARuleDissolveLoadsItsMaskFirst) {
  // A 1024 x 600 8-bit mask with a grey palette and every index 0 except the first pixel, so pixel
  // 0 of the loaded sprite shows the index 200 survives loading.
  imgw::Indexed mask;
  mask.w = 1024;
  mask.h = 600;
  mask.index.assign(1024 * 600, 0);
  mask.alpha.assign(1024 * 600, 0xFF);
  for (int i = 0; i < 256; ++i) mask.palette[i] = {uint8_t(i), uint8_t(i), uint8_t(i), 0};
  mask.index[0] = 200;  // the top-left corner
  WriteFile("GRP/rule.msk", imgw::WriteBmp8(mask, true));
  // The script names the rule without an extension; the sprite's name shows ".msk" added to it,
  // and the file was written under GRP/.
  const EffectSlot s = Update("2,\"rule\",500");
  EXPECT_EQ(s.nCode, 7);
  EXPECT_EQ(s.p[4], 500);
  const CSprite& rule = *g_ppRuleMask[0];
  EXPECT_STREQ(rule.m_szName, "rule.msk");
  EXPECT_EQ(rule.m_nWidth, 1024);
  EXPECT_EQ(rule.m_nHeight, 600);
  ASSERT_NE(rule.m_pPixels, nullptr);
  EXPECT_EQ(rule.m_pPixels[0], 200);
}

TEST_F(UpdateCommandTest, AMissingMaskIsReportedAndTheDissolveStillRuns) {
  // A missing mask raises one box, yet the dissolve is still queued with code 7 and the default
  // length 1000, and the mask slot keeps an empty name.
  ExpectBoxes(1);
  ScriptTrace t = RunLines("ud(2,\"none\")");
  ASSERT_EQ(t.boxes.size(), 1u);
  EXPECT_EQ(t.boxes[0].caption, "ファイルオープンエラー");
  EXPECT_EQ(t.boxes[0].text, "不正なグラフィック指定：none.msk");
  EXPECT_EQ(g_EffectQueue[0].nCode, 7);
  EXPECT_EQ(g_EffectQueue[0].p[4], 1000);
  EXPECT_STREQ(g_ppRuleMask[0]->m_szName, "");
}

}  // namespace
