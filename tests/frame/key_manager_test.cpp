/*
 * Checks CKeyManager against the key, mouse and cursor state that the headless platform supplies.
 * The fixture runs Init on the client window and sets a 1024 by 600 logical area. The tests then
 * set platform state and read it back through IsPressed, IsKeyDown and IsMouseButtonDown. They
 * also follow the cursor thread from Init to ReleaseDevices or destruction. They cover which scan
 * codes raise which logical input, the inclusive bounds of the area, the press position kept while
 * a button is held, and the wheel flag.
 */
#include <gtest/gtest.h>

#include "frame/key_manager.h"
#include "tests/support/client_window.h"

class KeyManagerTest : public ClientWindowTest {
 protected:
  void SetUp() override {
    ClientWindowTest::SetUp();
    // Init returns 1 on success. The same call returns 0 for a window the platform does not know.
    ASSERT_EQ(m_Keys.Init(Hwnd()), 1);
    // This area sets the bounds for the button test: coordinates up to 1024 and 600, inclusive,
    // count.
    m_Keys.SetLogicalArea(1024, 600);
  }
  void TearDown() override {
    m_Keys.ReleaseDevices();  // the cursor thread goes before the platform
    ClientWindowTest::TearDown();
  }
  CKeyManager m_Keys;
};

TEST_F(KeyManagerTest, KeysOfEachLogicalInput) {
  struct Case {
    uint8_t dik;
    uint32_t code;
  } cases[] = {{0x1C, KEY_DECIDE}, {0x9C, KEY_DECIDE}, {0x39, KEY_CANCEL}, {0xC8, KEY_UP},
               {0x48, KEY_UP},     {0xD0, KEY_DOWN},   {0x50, KEY_DOWN},   {0xCB, KEY_LEFT},
               {0x4B, KEY_LEFT},   {0xCD, KEY_RIGHT},  {0x4D, KEY_RIGHT},  {0x36, KEY_SHIFT},
               {0x2A, KEY_SHIFT},  {0x9D, KEY_CTRL},   {0x1D, KEY_CTRL},   {0xC9, KEY_PGUP},
               {0xD1, KEY_PGDN},   {0xC7, KEY_HOME},   {0xCF, KEY_END},    {0x2C, KEY_Z},
               {0x2D, KEY_X},      {0x2E, KEY_C},      {0x2F, KEY_V}};
  // Every input, and codes that name no single input.
  const uint32_t codes[] = {KEY_DECIDE, KEY_CANCEL, KEY_UP,    KEY_DOWN, KEY_LEFT, KEY_RIGHT,
                            KEY_SHIFT,  KEY_CTRL,   KEY_PGUP,  KEY_PGDN, KEY_HOME, KEY_END,
                            KEY_WHEEL,  KEY_Z,      KEY_X,     KEY_C,    KEY_V,    0x3,
                            0x2000,     0x8000,     0x100000,  0};
  for (const Case& c : cases) {
    Platform().SetKey(c.dik, true);
    // Exactly one code reads 1 while the key is held; every other input and every combined or
    // empty code reads 0.
    for (uint32_t code : codes)
      EXPECT_EQ(m_Keys.IsPressed(code, nullptr), code == c.code ? 1 : 0)
          << std::hex << "key " << int(c.dik) << " code " << code;
    Platform().SetKey(c.dik, false);
    EXPECT_EQ(m_Keys.IsPressed(c.code, nullptr), 0);
  }
  Platform().SetKey(0x1E, true);  // A belongs to no input
  for (uint32_t code : codes) EXPECT_EQ(m_Keys.IsPressed(code, nullptr), 0) << std::hex << code;
}

TEST_F(KeyManagerTest, NothingIsDownWithoutTheDevices) {
  Platform().SetKey(0x1C, true);
  CursorAt(10, 10);
  Platform().SetMouseButton(1, true);
  CKeyManager fresh;
  fresh.SetLogicalArea(1024, 600);
  // fresh never ran Init, so it sees nothing that the platform holds down. m_Keys sees the key,
  // and it reads cancel from mouse button 1 at 10,10, inside the area.
  EXPECT_EQ(fresh.IsKeyDown(0x1C), 0);
  EXPECT_EQ(fresh.IsPressed(KEY_CANCEL, nullptr), 0);
  EXPECT_EQ(m_Keys.IsKeyDown(0x1C), 1);
  EXPECT_EQ(m_Keys.IsPressed(KEY_CANCEL, nullptr), 1);
  m_Keys.ReleaseDevices();
  // After ReleaseDevices, even the initialised manager reads every key and button as up.
  EXPECT_EQ(m_Keys.IsKeyDown(0x1C), 0);
  EXPECT_EQ(m_Keys.IsMouseButtonDown(1), 0);
  // Scan codes and buttons out of range are never down.
  EXPECT_EQ(fresh.IsKeyDown(-1), 0);
  EXPECT_EQ(fresh.IsKeyDown(256), 0);
  EXPECT_EQ(fresh.IsMouseButtonDown(4), 0);
}

TEST_F(KeyManagerTest, InitFailsForAWindowThePlatformDoesNotKnow) {
  CKeyManager keys;
  EXPECT_EQ(keys.Init(nullptr), 0);
  // A handle value that the platform never created fails like a null handle. ReleaseDevices after
  // the failed Init finds no cursor thread to stop.
  EXPECT_EQ(keys.Init(reinterpret_cast<HWND>(0x7FFF0)), 0);
  keys.ReleaseDevices();
  EXPECT_FALSE(keys.m_Mouse.IsRunning());
}

TEST_F(KeyManagerTest, TheCursorThreadRunsFromInitToReleaseDevices) {
  EXPECT_TRUE(m_Keys.m_Mouse.IsRunning());
  EXPECT_EQ(m_Keys.m_ptCursor.x, Cursor().x);  // Init read the cursor
  m_Keys.ReleaseDevices();
  EXPECT_FALSE(m_Keys.m_Mouse.IsRunning());
  EXPECT_EQ(m_Keys.m_Mouse.ExitCode(), 0);
  // The cursor thread was stopped cleanly with exit code 0, so a second release has nothing to
  // undo.
  m_Keys.ReleaseDevices();  // again: nothing left to do
  // The destructor stops a thread that is still running.
  auto keys = std::make_unique<CKeyManager>();
  ASSERT_EQ(keys->Init(Hwnd()), 1);
  EXPECT_TRUE(keys->m_Mouse.IsRunning());
  // The manager is destroyed while its cursor thread still runs.
  keys.reset();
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
    // The position is filled with the cursor even when the press falls outside the area and reads
    // 0.
    EXPECT_EQ(where.x, c.x);
    Platform().SetMouseButton(c.button, false);
    // Polling once after the release drops the held press, so the next case starts from the
    // cursor, not from a kept position.
    m_Keys.IsPressed(c.code, nullptr);
  }
}

TEST_F(KeyManagerTest, AHeldDecideOrCancelKeepsWhereThePressBegan) {
  struct Case {
    uint32_t code;
    int button;
  } cases[] = {{KEY_DECIDE, 0}, {KEY_CANCEL, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    CursorAt(100, 100);
    Platform().SetMouseButton(c.button, true);
    // The press begins at 100,100. Moving the cursor while the button stays down must not change
    // the reported position.
    ASSERT_EQ(m_Keys.IsPressed(c.code, nullptr), 1);
    CursorAt(400, 300);
    POINT where;
    // Any test while the button is held keeps the position, not only its own.
    m_Keys.IsPressed(KEY_UP, &where);
    EXPECT_EQ(where.x, 100);
    Platform().SetMouseButton(c.button, false);
    // This first poll after the release clears the held press, and only the poll after it reports
    // the current cursor at 400.
    m_Keys.IsPressed(c.code, nullptr);
    m_Keys.IsPressed(c.code, &where);
    EXPECT_EQ(where.x, 400);
  }
}

TEST_F(KeyManagerTest, WheelIsDownUntilConsumedAndPassesOn) {
  // The high word 0xFFFF is a negative wheel step. The handler returns 0, so the message still
  // goes on to the hooks after it.
  EXPECT_EQ(m_Keys.OnMessage(nullptr, WM_MOUSEWHEEL, 0xFFFF0000u, 0), 0);
  EXPECT_EQ(m_Keys.IsPressed(KEY_WHEEL, nullptr), 1);
  m_Keys.m_nWheel = 0;
  // With m_nWheel cleared, KEY_WHEEL reads 0 again.
  EXPECT_EQ(m_Keys.IsPressed(KEY_WHEEL, nullptr), 0);
}
