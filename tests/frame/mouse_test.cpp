#include <gtest/gtest.h>

#include <cstdint>
#include <thread>
#include <vector>

#include "frame/mouse.h"
#include "tests/support/eventually.h"
#include "tests/support/client_window.h"

class MouseTest : public ClientWindowTest {
 protected:
  void SetUp() override {
    ClientWindowTest::SetUp();
    m_Mouse.SetWindow(Hwnd());
    m_Mouse.m_bSmoothCursor = 1;
  }
  void TearDown() override {
    m_Mouse.Stop();
    ClientWindowTest::TearDown();
  }
  CMouse m_Mouse;
};

// The thread is not started here: each step is taken by the test.
TEST_F(MouseTest, GlideEasesIntoTheTargetAndSnapsTheLastPixels) {
  struct Case {
    POINT from, to;
    std::vector<POINT> steps;  // the cursor after each step; the last one ends the glide
  } cases[] = {
      // 46, 25, 13, 7, 4, 2 and 1 pixels, then the last 2 snap.
      {{100, 300}, {200, 300},
       {{146, 300}, {171, 300}, {184, 300}, {191, 300}, {195, 300}, {197, 300}, {198, 300},
        {200, 300}}},
      // The other way; each axis on its own, one snapping while the other goes on.
      {{300, 203}, {200, 200},
       {{254, 202}, {229, 200}, {216, 200}, {209, 200}, {205, 200}, {203, 200}, {202, 200},
        {200, 200}}},
      {{500, 500}, {502, 498}, {{502, 498}}},
      {{500, 500}, {503, 500}, {{501, 500}, {503, 500}}},
      {{500, 500}, {500, 500}, {{500, 500}}},
  };
  for (const Case& c : cases) {
    CursorAt(c.from.x, c.from.y);
    m_Mouse.StartGlide(c.to);
    for (size_t i = 0; i < c.steps.size(); ++i) {
      ASSERT_TRUE(m_Mouse.IsGliding());
      EXPECT_EQ(m_Mouse.GlideStep(), CMouse::kPeriodMs);
      const POINT at = Cursor();
      EXPECT_EQ(at.x, c.steps[i].x) << "from " << c.from.x << "," << c.from.y << " step " << i;
      EXPECT_EQ(at.y, c.steps[i].y) << "from " << c.from.x << "," << c.from.y << " step " << i;
    }
    EXPECT_FALSE(m_Mouse.IsGliding());
    // Once there, steps leave the player's cursor alone.
    CursorAt(10, 20);
    m_Mouse.GlideStep();
    EXPECT_EQ(Cursor().x, 10);
  }
}

TEST_F(MouseTest, AFarTargetIsHeldToTheRangeOfCursorPositions) {
  CursorAt(100, 100);
  m_Mouse.StartGlide(POINT{INT32_MAX, INT32_MIN});
  for (int i = 0; i < 40 && m_Mouse.IsGliding(); ++i) m_Mouse.GlideStep();
  EXPECT_FALSE(m_Mouse.IsGliding());
  // The platform keeps the cursor on the desktop.
  POINT screen;
  Platform().GetCursorPos(&screen);
  EXPECT_EQ(screen.x, 1919);
  EXPECT_EQ(screen.y, 0);
}

TEST_F(MouseTest, NoGlideStartsWithTheOptionOffOrWhileInactive) {
  CursorAt(100, 100);
  m_Mouse.m_bSmoothCursor = 0;
  m_Mouse.StartGlide(POINT{400, 400});
  EXPECT_FALSE(m_Mouse.IsGliding());
  m_Mouse.m_bSmoothCursor = 1;
  Platform().Activate(false);
  m_Mouse.StartGlide(POINT{400, 400});
  EXPECT_FALSE(m_Mouse.IsGliding());
  m_Mouse.GlideStep();
  EXPECT_EQ(Cursor().x, 100);
}

TEST_F(MouseTest, LosingTheFrontEndsTheGlideWithoutAnotherMove) {
  CursorAt(100, 100);
  m_Mouse.StartGlide(POINT{400, 400});
  m_Mouse.GlideStep();
  ASSERT_EQ(Cursor().x, 239);
  Platform().Activate(false);
  m_Mouse.GlideStep();
  EXPECT_FALSE(m_Mouse.IsGliding());
  Platform().Activate(true);
  m_Mouse.GlideStep();
  EXPECT_EQ(Cursor().x, 239);
  EXPECT_EQ(Cursor().y, 239);
}

// The thread steps on the virtual clock while the main thread retargets the
// glide (the ThreadSanitizer build runs this).
TEST_F(MouseTest, TheThreadGlidesEveryPeriodAndStops) {
  CursorAt(100, 100);
  ASSERT_EQ(m_Mouse.Start(), 0);
  m_Mouse.StartGlide(POINT{700, 500});
  // One step per turn of the clock: the turn is given while the thread waits,
  // and the step is seen by the move it makes.
  auto step = [&] {
    if (!Eventually([&] { return Platform().WaitingThreads() > 0; })) return false;
    const POINT before = Cursor();
    Platform().Advance(CMouse::kPeriodMs);
    return Eventually([&] {
      const POINT now = Cursor();
      return now.x != before.x || now.y != before.y || !m_Mouse.IsGliding();
    });
  };
  ASSERT_TRUE(step());
  EXPECT_GT(Cursor().x, 100);
  m_Mouse.StartGlide(POINT{20, 40});
  for (int i = 0; i < 20 && m_Mouse.IsGliding(); ++i) ASSERT_TRUE(step());
  EXPECT_FALSE(m_Mouse.IsGliding());
  EXPECT_EQ(Cursor().x, 20);
  EXPECT_EQ(Cursor().y, 40);
  m_Mouse.Stop();
  EXPECT_FALSE(m_Mouse.IsRunning());
  EXPECT_EQ(m_Mouse.ExitCode(), 0);
}
