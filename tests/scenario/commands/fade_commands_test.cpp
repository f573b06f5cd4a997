// `bout`, `bin`, `wout` and `win` run from scripts: the fade each starts, the
// scene it composes, the windows it takes off the screen and the wait.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>

#include "graphics/effects/effect_queue.h"
#include "scenario/message/pending.h"
#include "scenario/message/text_mode.h"
#include "tests/scenario/picture_test_fixture.h"

namespace {

// Every test starts with the screens made and exactly one engine record, so the windows, the
// effect queue and the screens exist before any command runs.
class FadeCommandsTest : public PictureTest {
 protected:
  void SetUp() override {
    PictureTest::SetUp();
    MakeScreens();
    // ASSERT rather than EXPECT: without the record, the commands would run on state that was
    // never set up.
    ASSERT_EQ(CreateEngineRecords(), 1);
  }
};

// With or without an argument, each command writes its code, its duration and its start time into
// slot 0 and clears slot 1. A missing argument and bin(0) both give 1000 ms, while a negative time
// is stored as written.
TEST_F(FadeCommandsTest, EachCommandStartsItsFade) {
  struct Case {
    const char* line;
    int32_t code;
    int32_t duration;
  };
  const Case cases[] = {
      {"bout", 71, 1000}, {"bout(250)", 71, 250}, {"bin(0)", 72, 1000}, {"bin(80)", 72, 80},
      {"wout", 73, 1000}, {"wout(-3)", 73, -3},  // the runner ends it at once
      {"win", 74, 1000},  {"win(40)", 74, 40},
  };
  for (const Case& c : cases) {
    // Both slots are filled with non-zero values first, so every zero checked afterwards must have
    // been written by the command.
    g_EffectQueue[0] = EffectSlot{3, {9, 9, 9, 9, 9, 9, 9, 9}, {7, 7}};
    g_EffectQueue[1] = EffectSlot{68, {1, 2, 3, 4, 5, 0, 0, 0}, {0, 0}};
    // The clock moves 17 ms per case, so a start time left over from the previous case would not
    // match.
    Platform().Advance(17);
    const auto now = static_cast<int32_t>(Platform().Now());
    const ScriptTrace t = RunLines(c.line);
    const EffectSlot& s = g_EffectQueue[0];
    EXPECT_EQ(s.nCode, c.code) << c.line;
    EXPECT_EQ(s.p[0], c.duration) << c.line;
    // The start time is the clock read just before the line runs, and nothing advances the clock
    // in between.
    EXPECT_EQ(s.p[1], now) << c.line;
    for (int i = 2; i < 8; ++i) EXPECT_EQ(s.p[i], 0) << c.line << " p" << i + 1;
    EXPECT_EQ(s.work[0], 0) << c.line;
    EXPECT_EQ(s.work[1], 0) << c.line;
    EXPECT_EQ(g_EffectQueue[1].nCode, 0) << c.line;  // queued motions are cancelled
    EXPECT_EQ(t.pending, PND_EFFECT) << c.line;
  }
}

// The wait that a fade starts turns saving and loading off only in text mode 0. Modes 1 and 3
// leave both flags at 1.
TEST_F(FadeCommandsTest, TheWaitSwitchesSavingOffInTextModeZeroOnly) {
  struct Case {
    int mode;
    int enabled;
  };
  for (const Case& c : {Case{0, 0}, Case{1, 1}, Case{3, 1}}) {
    g_nTextMode = c.mode;
    // Both flags start at 1, so a 0 afterwards can only come from the command.
    m_Core.m_bSaveEnabled = m_Core.m_bLoadEnabled = 1;
    EXPECT_EQ(RunLines("bin(100)").pending, PND_EFFECT);
    EXPECT_EQ(m_Core.m_bSaveEnabled, c.enabled) << c.mode;
    EXPECT_EQ(m_Core.m_bLoadEnabled, c.enabled) << c.mode;
  }
}

// Each window whose flag is 1 has its rectangle on the front screen overwritten with the composed
// scene, clipped at the picture edge, and its flag set to 2. A window with flag 0 keeps its pixels
// and its flag.
TEST_F(FadeCommandsTest, ShownWindowsAreTakenOffTheFrontOverTheComposedScene) {
  CMsgWindow bottomRight{};  // reaches past the picture's corner
  bottomRight.m_nX = 1000;
  bottomRight.m_nY = 590;
  bottomRight.m_nW = 100;
  bottomRight.m_nH = 30;
  bottomRight.m_nShown = 1;
  CMsgWindow hidden{};  // hidden by the player: left alone
  hidden.m_nX = 300;
  hidden.m_nY = 300;
  hidden.m_nW = 20;
  hidden.m_nH = 20;
  // Two of the windows are locals of this test, so the global list is pointed back at the
  // fixture's own list after the loop.
  CMsgWindow* windows[3] = {&m_Window, &bottomRight, &hidden};
  for (const char* line : {"bout", "bin", "wout"}) {
    g_ppMsgWnd = windows;
    g_nMsgWndCount = 3;
    m_Window.m_nX = 100;
    m_Window.m_nY = 200;
    m_Window.m_nW = 50;
    m_Window.m_nH = 20;
    m_Window.m_nShown = 1;
    bottomRight.m_nShown = 1;
    hidden.m_nShown = 0;
    m_Core.m_bRedrawPending = 0;
    // The composed scene gets fill colour 0x778899, which reads back as 0x998877. The cleared
    // 0x445566 reads back as 0x665544.
    g_dwFillColor = 0x778899;
    VsClear(g_pVsFront, 0x445566);
    VsClear(g_pVsScene, 0x445566);
    RunLines(line);
    EXPECT_EQ(PixelAt(g_pVsBase, 5, 5), 0x998877u) << line;  // the scene composed without system sprites
    EXPECT_EQ(m_Core.m_bRedrawPending, 1) << line;
    // COLORREF is read back as 0xBBGGRR.
    EXPECT_EQ(PixelAt(g_pVsFront, 100, 200), 0x998877u) << line;
    // The main window covers x 100..149 and y 200..219. Column 149 is its last and column 150 the
    // first outside it, so these pixels show an exact fit.
    EXPECT_EQ(PixelAt(g_pVsFront, 149, 219), 0x998877u) << line;
    EXPECT_EQ(PixelAt(g_pVsFront, 150, 219), 0x665544u) << line;
    EXPECT_EQ(PixelAt(g_pVsFront, 99, 200), 0x665544u) << line;
    // This window starts at (1000, 590) and is 100 x 30, so it runs past the corner. (1023, 599)
    // is still inside the picture and must be copied.
    EXPECT_EQ(PixelAt(g_pVsFront, 1023, 599), 0x998877u) << line;
    // (310, 310) lies inside the hidden window, whose front pixels must keep the cleared colour.
    EXPECT_EQ(PixelAt(g_pVsFront, 310, 310), 0x665544u) << line;
    EXPECT_EQ(m_Window.m_nShown, 2) << line;
    EXPECT_EQ(bottomRight.m_nShown, 2) << line;
    EXPECT_EQ(hidden.m_nShown, 0) << line;
  }
  g_ppMsgWnd = m_apWindow;
  g_nMsgWndCount = 1;
}

// win gives the whole front screen white instead of the scene. The base screen still receives the
// composed scene, and the shown window is still taken off.
TEST_F(FadeCommandsTest, AFadeFromWhiteStartsFromAWhiteFront) {
  m_Window.m_nW = 50;
  m_Window.m_nH = 20;
  m_Window.m_nShown = 1;
  g_dwFillColor = 0x778899;
  VsClear(g_pVsFront, 0x445566);
  RunLines("win(500)");
  for (const auto& [x, y] : {std::pair{0, 0}, {10, 10}, {512, 300}, {1023, 599}})
    EXPECT_EQ(PixelAt(g_pVsFront, x, y), 0xFFFFFFu) << x << "," << y;
  EXPECT_EQ(PixelAt(g_pVsBase, 10, 10), 0x998877u);
  EXPECT_EQ(m_Window.m_nShown, 2);
}

}  // namespace
