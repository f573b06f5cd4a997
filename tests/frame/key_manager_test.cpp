#include <gtest/gtest.h>

#include <memory>

#include "frame/key_manager.h"
#include "frame/window.h"
#include "tests/support/headless_fixture.h"

class KeyManagerTest : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    WindowCreateParams cs;
    cs.className = "QEL";
    cs.style = WS_POPUP;
    cs.cx = 1024;
    cs.cy = 600;
    m_pWindow = std::make_unique<CWindow>();
    ASSERT_EQ(m_pWindow->Create(&cs), 0);
    ASSERT_EQ(m_Keys.Init(m_pWindow->Handle()), 1);
    m_Keys.SetLogicalArea(1024, 600);
  }
  void TearDown() override {
    Platform().DestroyWindow(m_pWindow->Handle());
    m_pWindow.reset();  // it detaches itself through the platform
    HeadlessTest::TearDown();
  }
  void CursorAt(int x, int y) {
    POINT p{x, y};
    Platform().ClientToScreen(m_pWindow->Handle(), &p);
    Platform().SetCursor(p.x, p.y);
  }
  std::unique_ptr<CWindow> m_pWindow;
  CKeyManager m_Keys;
};

TEST_F(KeyManagerTest, KeysOfEachLogicalInput) {
  struct Case {
    uint8_t dik;
    uint32_t code;
  } cases[] = {{0x1C, KEY_DECIDE}, {0x9C, KEY_DECIDE}, {0x39, KEY_CANCEL}, {0x48, KEY_UP},
               {0xD0, KEY_DOWN},   {0x4B, KEY_LEFT},   {0xCD, KEY_RIGHT},  {0x2A, KEY_SHIFT},
               {0x9D, KEY_CTRL},   {0xC9, KEY_PGUP},   {0xCF, KEY_END},    {0x2F, KEY_V}};
  for (const Case& c : cases) {
    Platform().SetKey(c.dik, true);
    EXPECT_EQ(m_Keys.IsPressed(c.code, nullptr), 1) << std::hex << int(c.dik);
    EXPECT_EQ(m_Keys.IsPressed(c.code == KEY_DECIDE ? KEY_CANCEL : KEY_DECIDE, nullptr), 0);
    EXPECT_EQ(m_Keys.IsPressed(0x3, nullptr), 0);  // not one input
    Platform().SetKey(c.dik, false);
    EXPECT_EQ(m_Keys.IsPressed(c.code, nullptr), 0);
  }
}

TEST_F(KeyManagerTest, ButtonsCountInsideTheLogicalAreaEdgesIncluded) {
  struct Case {
    int x, y, button;
    uint32_t code;
    int down;
  } cases[] = {{512, 300, 0, KEY_DECIDE, 1}, {1024, 600, 0, KEY_DECIDE, 1},
               {1025, 300, 0, KEY_DECIDE, 0}, {512, 601, 1, KEY_CANCEL, 0},
               {0, 0, 1, KEY_CANCEL, 1},      {10, 700, 0, KEY_DECIDE, 0}};
  for (const Case& c : cases) {
    CursorAt(c.x, c.y);
    Platform().SetMouseButton(c.button, true);
    POINT where;
    EXPECT_EQ(m_Keys.IsPressed(c.code, &where), c.down) << c.x << "," << c.y;
    EXPECT_EQ(where.x, c.x);
    Platform().SetMouseButton(c.button, false);
    m_Keys.IsPressed(c.code, nullptr);
  }
}

TEST_F(KeyManagerTest, HeldDecideKeepsWhereThePressBegan) {
  CursorAt(100, 100);
  Platform().SetMouseButton(0, true);
  ASSERT_EQ(m_Keys.IsPressed(KEY_DECIDE, nullptr), 1);
  CursorAt(400, 300);
  POINT where;
  m_Keys.IsPressed(KEY_DECIDE, &where);
  EXPECT_EQ(where.x, 100);
  Platform().SetMouseButton(0, false);
  m_Keys.IsPressed(KEY_DECIDE, nullptr);
  m_Keys.IsPressed(KEY_DECIDE, &where);
  EXPECT_EQ(where.x, 400);
}

TEST_F(KeyManagerTest, WheelIsDownUntilConsumedAndPassesOn) {
  EXPECT_EQ(m_Keys.OnMessage(nullptr, WM_MOUSEWHEEL, 0xFFFF0000u, 0), 0);
  EXPECT_EQ(m_Keys.IsPressed(KEY_WHEEL, nullptr), 1);
  m_Keys.m_nWheel = 0;
  EXPECT_EQ(m_Keys.IsPressed(KEY_WHEEL, nullptr), 0);
}
