/*
 * Checks that GetGameCursorPos reports the cursor stored by the key manager's last poll, mapped
 * from client to picture coordinates for each screen mode. The fixture hands the graphics its own
 * CKeyManager and saves the screen size, and TearDown restores the pointer, the mode and the size
 * so later tests see the defaults.
 */
#include <gtest/gtest.h>

#include "frame/key_manager.h"
#include "graphics/app_graphics.h"
#include "graphics/screen/screen_mode.h"
#include "scenario/message/game_cursor.h"
#include "tests/support/headless_fixture.h"

namespace {

class GameCursorTest : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    AppGraphics().m_pKeyManager = &m_Keys;
    m_nOldWidth = g_nScreenWidth;
    m_nOldHeight = g_nScreenHeight;
  }
  void TearDown() override {
    AppGraphics().m_pKeyManager = nullptr;
    g_nScreenMode = 0;
    g_nScreenWidth = m_nOldWidth;
    g_nScreenHeight = m_nOldHeight;
    HeadlessTest::TearDown();
  }
  CKeyManager m_Keys;
  int m_nOldWidth = 0, m_nOldHeight = 0;
};

// The cursor of the last poll counts, not where the system cursor is now.
TEST_F(GameCursorTest, GivesThePolledCursorInPictureCoordinates) {
  // In mode 1, 2048 by 1200 is twice 1024 by 600, so client 600,400 halves to 300,200; at 2048 by
  // 1400 the 100-row bar is taken off first, so (500 − 100) / 2 = 200.
  struct Case {
    int mode, screenW, screenH;
    POINT client;
    int x, y;
  } cases[] = {
      {0, 1024, 600, {300, 200}, 300, 200},
      {1, 2048, 1200, {600, 400}, 300, 200},  // stretched to twice the size
      {1, 2048, 1400, {600, 500}, 300, 200},  // with bars of 100 above and below
  };
  Platform().SetCursorPos(7, 9);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    g_nScreenMode = c.mode;
    g_nScreenWidth = c.screenW;
    g_nScreenHeight = c.screenH;
    m_Keys.m_ptCursor = c.client;
    int x = -1, y = -1;
    GetGameCursorPos(&x, &y);
    EXPECT_EQ(x, c.x);
    EXPECT_EQ(y, c.y);
  }
}

}  // namespace
