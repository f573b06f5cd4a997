// The gauge commands run from scripts: making gauges, their fields, the bar
// drawn into the scene and the shown flags.
#include <gtest/gtest.h>

#include <string>

#include "graphics/effects/effect_queue.h"
#include "tests/scenario/picture_test_fixture.h"

namespace {

// Every helper reaches the gauges through the global list that gg builds.
class GaugeCommandsTest : public PictureTest {
 protected:
  // There is no bounds check: i must be below g_nGaugeCount.
  static CGauge& Gauge(int i) { return *g_ppGauge[i]; }
  // Pixels of a screen that hold the colour (0xRRGGBB).
  static int CountColour(const VirtualScreen* screen, uint32_t colour) {
    // The whole screen is scanned, so the count measures area. For example, a bar 20 wide and 6
    // rows high gives 120.
    int n = 0;
    for (int y = 0; y < kVsHeight; ++y)
      for (int x = 0; x < kVsWidth; ++x) n += PixelAt(screen, x, y) == colour;
    return n;
  }
  // Scene and front in two plain colours, and gauge 0 at (10, 20), 40 x 4,
  // pure red, maximum 200.
  void Prepare(int value) {
    MakeScreens();
    VsClear(g_pVsScene, 0x00FF00);  // COLORREF: green
    VsClear(g_pVsFront, 0xFF0000);  // blue
    // gg(2,0) must come first, because it makes the two gauges. After it the line sets the size,
    // the position, the colour and the maximum, and sets the value last. With value 100 and
    // maximum 200, the bar is 20 of the 40 columns.
    RunLines("gg(2,0)\ngg(0,1,40,4)\ngg(0,2,10,20)\ngg(0,6,0xFF0000)\ngg(0,4,200)\ngg(0,7," +
             std::to_string(value) + ")");
  }
};

TEST_F(GaugeCommandsTest, GgMakesGaugesAndSetsTheirFields) {
  RunLines("gg(3,0)");
  ASSERT_EQ(g_nGaugeCount, 3);
  EXPECT_EQ(Gauge(2).m_nMax, 0);
  RunLines("gg(0,1,40,8)\ngg(0,2,-10,20)\ngg(0,3,-50)\ngg(0,4,200)\ngg(0,5,2)\ngg(0,6,0x123456)\ngg(0,7,30)");
  const CGauge& g = Gauge(0);
  EXPECT_EQ(g.m_nW, 40);
  EXPECT_EQ(g.m_nH, 8);
  EXPECT_EQ(g.m_nX, -10);
  EXPECT_EQ(g.m_nY, 20);
  EXPECT_EQ(g.m_nTint, -50);
  EXPECT_EQ(g.m_nMax, 200);
  EXPECT_EQ(g.m_nDirection, 2);
  EXPECT_EQ(g.m_nRed, 0x12);
  EXPECT_EQ(g.m_nGreen, 0x34);
  EXPECT_EQ(g.m_nBlue, 0x56);
  EXPECT_EQ(g.m_nValue, 30);
  RunLines("gg(0,8,50)");
  // 50 percent of 200 gives 100. With maximum -7, 50 percent gives -3.5, stored as -3.
  EXPECT_EQ(g.m_nValue, 100);  // half the maximum
  RunLines("gg(0,4,-7)\ngg(0,8,50)");
  EXPECT_EQ(g.m_nValue, -3);  // truncated toward zero
  // ALL applies the same function to each of the three gauges.
  RunLines("gg(ALL,2,1,2)");
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Gauge(i).m_nX, 1) << i;
}

TEST_F(GaugeCommandsTest, ArgumentsCountOnlyAsInts) {
  RunLines("gg(2,0)\ngg(1,7,9)\ngg(1,7,\"5\")");
  // The text value replaces the earlier 9 with 0, so a text is read as zero, not skipped.
  EXPECT_EQ(Gauge(1).m_nValue, 0);
  RunLines("gg(1,7,9)\ngg(\"1\",7,4)");  // gauge "1" reads as 0
  EXPECT_EQ(Gauge(1).m_nValue, 9);
  EXPECT_EQ(Gauge(0).m_nValue, 4);
}

TEST_F(GaugeCommandsTest, CreatingAgainReplacesTheList) {
  // gg(1,9) makes a single new gauge, and none of the old values survive.
  RunLines("gg(3,0)\ngg(0,7,5)\ngg(1,9)");  // any other function makes them anew
  ASSERT_EQ(g_nGaugeCount, 1);
  EXPECT_EQ(Gauge(0).m_nValue, 0);
  RunLines("gg(0,0)");
  EXPECT_EQ(g_nGaugeCount, 0);
  EXPECT_EQ(g_ppGauge, nullptr);
}

// Each bad index or direction shows exactly one message box and sets nothing. Gauge 0's width
// stays 0 and gauge 1 stays hidden. A bad direction is refused only when ggon draws, and 4097 is
// over the 4096 limit.
TEST_F(GaugeCommandsTest, BadIndexesAndDirectionsShowTheirMessage) {
  struct Case {
    const char* line;
    const char8_t* text;
  };
  const Case cases[] = {
      {"gg(2,1,5,5)", u8"gg コマンドのゲージ番号指定が間違っています。"},
      {"gg(-2,7,5)", u8"gg コマンドのゲージ番号指定が間違っています。"},
      {"ggon(2)", u8"gg コマンドのゲージ番号指定が間違っています。"},
      {"ggon(-1)", u8"gg コマンドのゲージ番号指定が間違っています。"},
      {"ggoff(2)", u8"ggoff コマンドのゲージ番号指定が間違っています。"},
      {"gg(1,5,4)\nggon(1)", u8"ゲージ番号1のゲージに設定された方向が不正です。"},
      {"gg(1,5,-1)\nggon(1)", u8"ゲージ番号1のゲージに設定された方向が不正です。"},
      {"gg(4097,0)", u8"gg 数指定が大きすぎます。ゲージは 4096 個までです。"},
  };
  for (const Case& c : cases) {
    // Making two gauges anew in each case clears whatever the previous case set.
    RunLines("gg(2,0)");
    ExpectBoxes(1);
    ScriptTrace t = RunLines(c.line);
    ASSERT_EQ(t.boxes.size(), 1u) << c.line;
    EXPECT_EQ(t.boxes[0].caption, "デバッグ");
    EXPECT_EQ(t.boxes[0].text, reinterpret_cast<const char*>(c.text)) << c.line;
    EXPECT_EQ(Gauge(0).m_nW, 0) << c.line;
    EXPECT_EQ(Gauge(1).m_bShown, 0) << c.line;
  }
}

TEST_F(GaugeCommandsTest, GgonDrawsTheBarIntoTheSceneAndShowsTheGauge) {
  Prepare(100);
  ScriptTrace t = RunLines("ggon(0)");
  // Without a time, ggon queues no effect.
  EXPECT_TRUE(t.effects.empty());
  EXPECT_EQ(Gauge(0).m_bShown, 1);
  // Half of 40 wide, h + 2 rows: the bar is red in the scene.
  EXPECT_EQ(CountColour(g_pVsScene, 0xFF0000), 20 * 6);
  // The front screen's gauge rectangle shows the scene as it was.
  EXPECT_EQ(CountColour(g_pVsFront, 0x00FF00), 40 * 4);
}

// A value of 0, a negative value or a maximum of 0 draws no bar. The gauge is still shown, and its
// front rectangle still receives the scene.
TEST_F(GaugeCommandsTest, GgonDrawsNoBarWithoutALength) {
  struct Case {
    const char* setup;
  };
  const Case cases[] = {{"gg(0,7,0)"}, {"gg(0,7,-5)"}, {"gg(0,4,0)"}};
  for (const Case& c : cases) {
    Prepare(100);
    RunLines(std::string(c.setup) + "\nggon(0)");
    EXPECT_EQ(CountColour(g_pVsScene, 0xFF0000), 0) << c.setup;
    EXPECT_EQ(CountColour(g_pVsFront, 0x00FF00), 40 * 4) << c.setup;
    EXPECT_EQ(Gauge(0).m_bShown, 1) << c.setup;
    // The screens are released in each round, because Prepare makes them again.
    VsReleaseAll();
  }
}

TEST_F(GaugeCommandsTest, ABarLongerThanThePictureIsCut) {
  Prepare(30000);
  RunLines("gg(0,4,1)\ngg(0,1,30000,4)\nggon(0)");
  // With maximum 1, the bar is far longer than the picture. Starting at x = 10, it is cut to
  // kVsWidth - 10 columns, each 6 rows high.
  EXPECT_EQ(CountColour(g_pVsScene, 0xFF0000), (kVsWidth - 10) * 6);
}

// With a time, ggon queues the gauge effect with x, y, w, h and the time instead of drawing. The
// script goes on without waiting, and the scene stays unchanged.
TEST_F(GaugeCommandsTest, GgonWithATimeStartsTheGaugeEffect) {
  Prepare(100);
  ScriptTrace t = RunLines("ggon(0,500)");
  ASSERT_EQ(t.effects.size(), 1u);
  const EffectSlot& s = g_EffectQueue[0];
  EXPECT_EQ(s.nCode, 76);
  EXPECT_EQ(s.p[0], 10);
  EXPECT_EQ(s.p[1], 20);
  EXPECT_EQ(s.p[2], 40);
  EXPECT_EQ(s.p[3], 4);
  EXPECT_EQ(s.p[4], 500);
  EXPECT_EQ(t.pending, 0u);  // the script goes on
  EXPECT_EQ(Gauge(0).m_bShown, 1);
  EXPECT_EQ(CountColour(g_pVsScene, 0xFF0000), 0);
}

// Direction 3 leaves the gauge hidden and the front screen untouched. The front was cleared with
// 0xFF0000, which reads back as 0x0000FF.
TEST_F(GaugeCommandsTest, DirectionsOneToThreeDrawNothing) {
  Prepare(100);
  RunLines("gg(0,5,3)\nggon(0)");
  EXPECT_EQ(Gauge(0).m_bShown, 0);
  EXPECT_EQ(CountColour(g_pVsScene, 0xFF0000), 0);
  EXPECT_EQ(CountColour(g_pVsFront, 0x0000FF), kVsWidth * kVsHeight);
}

TEST_F(GaugeCommandsTest, GgoffHidesOneGaugeOrAll) {
  RunLines("gg(3,0)");
  for (int i = 0; i < 3; ++i) Gauge(i).m_bShown = 1;
  RunLines("ggoff(1)");
  EXPECT_EQ(Gauge(0).m_bShown, 1);
  EXPECT_EQ(Gauge(1).m_bShown, 0);
  RunLines("ggoff(ALL)");
  EXPECT_EQ(Gauge(0).m_bShown, 0);
  EXPECT_EQ(Gauge(2).m_bShown, 0);
}

}  // namespace
