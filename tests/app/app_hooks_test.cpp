/*
 * Checks how CAppBase answers window messages. The first two tests call OnMessage directly on an
 * app that was never started. AppRunningTest starts the app with Init on the headless platform and
 * drives it through the platform: focus and full screen, the menu bar, menu commands, the pump's
 * sleep, sound-end messages, and guards against a close or command running twice. Its tests change
 * globals (g_nScreenMode, g_nSeMode, g_nPending, g_App's flags), and some tests put them back at
 * the end for the tests that follow.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/app_base.h"
#include "frame/key_manager.h"
#include "frame/menu.h"
#include "app/qel_base.h"
#include "graphics/screen/screen_mode.h"
#include "frame/sjis_text.h"
#include "frame/window.h"
#include "scenario/message/pending.h"
#include "sound/sound.h"
#include "sound/sound_levels.h"
#include "tests/app/app_test_fixture.h"

TEST(AppHookTest, SwallowedAndPassedMessages) {
  struct Case {
    uint32_t msg;
    WPARAM wParam;
    LRESULT result;
  } cases[] = {
      {WM_ERASEBKGND, 0, 0},  // the first one erases
      {WM_ERASEBKGND, 0, 1},      {WM_ERASEBKGND, 0, 1},
      {WM_NCLBUTTONDOWN, HTSYSMENU, 1}, {WM_NCLBUTTONDBLCLK, HTSYSMENU, 1},
      {WM_NCLBUTTONDOWN, HTCAPTION, 0}, {WM_NCLBUTTONDBLCLK, HTCAPTION, 0},
      {WM_SYSCOMMAND, SC_SCREENSAVE, 1}, {WM_SYSCOMMAND, SC_MINIMIZE, 0},
      {WM_SYSCOMMAND, SC_SCREENSAVE | 1, 0},  // compared as it comes
      {WM_PAINT, 0, 0},           {WM_USER + 1, 0, 0},
  };
  // One app serves every case, so the erase count carries from row to row: only the first
  // WM_ERASEBKGND returns 0, and reordering the table changes the expected results.
  CAppBase app;
  for (const Case& c : cases)
    EXPECT_EQ(app.OnMessage(nullptr, c.msg, c.wParam, 0), c.result)
        << std::hex << c.msg << " " << c.wParam;
}

// The state moves only between 1 and 2 (inactive gives 2, active or click-active gives 1). States
// 0, 3 and 4 stay as they are. The last row shows that a high word in wParam does not stop 2
// becoming 1.
TEST(AppHookTest, ActivationMovesTheState) {
  struct Case {
    int state;
    WPARAM wParam;
    int after;
  } cases[] = {
      {0, WA_ACTIVE, 0},      {0, WA_CLICKACTIVE, 0}, {0, WA_INACTIVE, 0},
      {1, WA_INACTIVE, 2},    {2, WA_ACTIVE, 1},      {2, WA_CLICKACTIVE, 1},
      {3, WA_ACTIVE, 3},      {3, WA_INACTIVE, 3},    {4, WA_CLICKACTIVE, 4},
      {4, WA_INACTIVE, 4},    {2, WA_ACTIVE | (1u << 16), 1},
  };
  for (const Case& c : cases) {
    // A fresh app for each row, so no state is carried from one case to the next.
    CAppBase app;
    app.m_nState = c.state;
    EXPECT_EQ(app.OnMessage(nullptr, WM_ACTIVATE, c.wParam, 0), 0);
    EXPECT_EQ(app.m_nState, c.after) << c.state << " " << c.wParam;
  }
}

class AppRunningTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    ASSERT_EQ(g_App.Init(), 1);
    m_hWnd = Platform().MainWindow();
  }
  // Pumps until the queue is empty (bounded).
  void Pump() {
    // The bound of 100 passes keeps a handler that keeps posting messages from hanging the test.
    for (int i = 0; i < 100 && Platform().QueuedMessages() > 0; ++i) g_App.PumpOnce();
  }
  HWND m_hWnd = nullptr;
};

// Traced: in mode 2, losing focus saves the mode (2), sets the screen mode to 0, sets
// m_bIconicFull and minimises the window. Getting focus back restores mode 2 and clears the flag.
TEST_F(AppRunningTest, LosingTheFocusInFullScreenMinimisesAndRestoringReentersOnce) {
  g_nScreenMode = 2;
  Platform().Activate(false);
  EXPECT_EQ(g_App.m_bActive, 0);
  EXPECT_EQ(g_App.m_nState, 2);
  EXPECT_EQ(g_App.m_bIconicFull, 1);
  EXPECT_EQ(g_App.m_nSavedScreenMode, 2);
  EXPECT_EQ(g_nScreenMode, 0);
  EXPECT_TRUE(Platform().IsIconic(m_hWnd));

  Platform().Activate(true);
  EXPECT_EQ(g_App.m_bActive, 1);
  EXPECT_EQ(g_App.m_nState, 1);
  EXPECT_EQ(g_App.m_bIconicFull, 0);
  EXPECT_EQ(g_nScreenMode, 2);
  // A later restore command finds nothing to re-enter.
  g_nScreenMode = 0;
  // The saved mode was used up by the reactivation, so this restore leaves the screen mode at 0.
  Platform().SendMessage(m_hWnd, WM_SYSCOMMAND, SC_RESTORE, 0);
  EXPECT_EQ(g_nScreenMode, 0);
}

TEST_F(AppRunningTest, DeactivationMinimisesOnlyAnUnguardedFullScreenWindow) {
  struct Case {
    int mode;
    int dialogOpen;
    int state;
    int minimised;
  } cases[] = {{0, 0, 1, 0}, {1, 0, 1, 1}, {1, 1, 1, 0}, {2, 0, 3, 0}};
  for (const Case& c : cases) {
    // The trace packs mode, dialog flag and state into one number: the row {1, 1, 1} shows as 111.
    SCOPED_TRACE(c.mode * 100 + c.dialogOpen * 10 + c.state);
    g_nScreenMode = c.mode;
    g_App.m_bDialogOpen = c.dialogOpen;
    g_App.m_nState = c.state;
    g_App.m_bIconicFull = 0;
    Platform().SendMessage(m_hWnd, WM_ACTIVATEAPP, 0, 0);
    EXPECT_EQ(g_App.m_bActive, 0);
    EXPECT_EQ(g_App.m_bIconicFull, c.minimised);
    EXPECT_EQ(Platform().IsIconic(m_hWnd), c.minimised == 1);
    // The window is restored and the app reactivated, so the next row starts from an active window
    // that is not minimised.
    Platform().ShowWindow(m_hWnd, SW_RESTORE);
    Platform().SendMessage(m_hWnd, WM_ACTIVATEAPP, 1, 0);
    EXPECT_EQ(g_App.m_bActive, 1);
  }
  // Put back so the tests that follow see no open dialog and the running state 1.
  g_App.m_bDialogOpen = 0;
  g_App.m_nState = 1;
}

TEST_F(AppRunningTest, AltReleaseBringsBackTheMenuBarOnlyInFullScreen) {
  for (int mode : {0, 1, 2}) {
    SCOPED_TRACE(mode);
    g_nScreenMode = mode;
    g_bMenuShown = 0;
    // The menu is removed first, so a menu found afterwards was brought back by the Alt release.
    Platform().SetMenu(m_hWnd, nullptr);
    Platform().AltRelease();
    Pump();
    EXPECT_EQ(Platform().HasMenu(m_hWnd), mode != 0);
    EXPECT_EQ(g_bMenuShown, mode != 0 ? 1 : 0);
  }
}

TEST_F(AppRunningTest, MenuClickDoesNotReachTheGame) {
  // The left button that chose the item is still down when the menu loop ends.
  POINT centre{512, 300};
  Platform().ClientToScreen(m_hWnd, &centre);
  Platform().SetCursor(centre.x, centre.y);
  Platform().SetMouseButton(0, true);
  // The button is released 200 ms later on the platform's clock, while the menu command is still
  // being handled.
  const uint32_t release = Platform().Now() + 200;
  Platform().At(release, [this] { Platform().SetMouseButton(0, false); });
  // The return-to-title question is answered Cancel, so the game goes on.
  Platform().ExpectBox(IDCANCEL);  // the return to the title asks first
  EXPECT_TRUE(Platform().ChooseMenu(IDM_BACK_TO_TITLE));
  EXPECT_GE(Platform().Now(), release);
  // The press that chose the menu item must not count as the decide key.
  EXPECT_EQ(g_App.m_pKeyManager->IsPressed(KEY_DECIDE, nullptr), 0);
  EXPECT_EQ(Platform().QueuedMessages(), 0u);  // the command was handled meanwhile
}

TEST_F(AppRunningTest, QuitFromTheMenuClosesTheWindow) {
  Platform().ExpectBox(IDOK);  // the quit question
  EXPECT_TRUE(Platform().ChooseMenu(IDM_QUIT));
  // At most 10 passes; the loop stops at the first PumpOnce that returns 0.
  for (int i = 0; i < 10 && g_App.PumpOnce(); ++i) {
  }
  EXPECT_EQ(g_App.m_nState, 4);
  EXPECT_EQ(g_App.m_pQelBase->m_bQuit, 1);
  EXPECT_EQ(Platform().MainWindow(), nullptr);
  EXPECT_EQ(g_App.PumpOnce(), 0);
}

TEST_F(AppRunningTest, VersionBoxShowsVersionAndTitleWithTheDialogFlagSet) {
  int flagDuringBox = -1;
  // The handler runs while the version box is shown, so it records the dialog flag as it stands
  // during the box.
  Platform().OnUnexpectedBox([&](const plat::HeadlessPlatform::Box&) {
    flagDuringBox = g_App.m_bDialogOpen;
  });
  EXPECT_TRUE(Platform().ChooseMenu(IDM_VERSION));
  Pump();
  std::vector<plat::HeadlessPlatform::Box> boxes = Platform().Boxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].caption, SjisText(u8"バージョン情報"));
  EXPECT_NE(boxes[0].text.find("Ver.1.00"), std::string::npos);
  EXPECT_NE(boxes[0].text.find("Yorvane"), std::string::npos);
  EXPECT_EQ(boxes[0].owner, m_hWnd);
  EXPECT_EQ(flagDuringBox, 1);
  EXPECT_EQ(g_App.m_bDialogOpen, 0);
}

TEST_F(AppRunningTest, PumpSleepsByTheActivity) {
  struct Case {
    bool active;
    uint32_t sinceLastPass;
    uint32_t slept;
  } cases[] = {{true, 0, 1}, {false, 0, 30}, {true, 0, 1}};
  for (const Case& c : cases) {
    Platform().Activate(c.active);
    // Each row sets the last pass that many milliseconds before now; every row here uses 0.
    g_App.m_dwLastPump = Platform().Now() - c.sinceLastPass;
    const uint32_t before = Platform().Now();
    EXPECT_EQ(g_App.PumpOnce(), 1);
    EXPECT_EQ(Platform().Now() - before, c.slept) << c.active << " " << c.sinceLastPass;
    EXPECT_EQ(g_App.m_dwLastPump, Platform().Now());
  }
}

// The end of a sound reaches the message system by the low word of wParam,
// and only for the play the channel holds now: the end of a replaced sound
// or of a channel that does not exist is dropped.
TEST_F(AppRunningTest, TheEndOfASoundReachesTheScriptOnlyForTheCurrentPlay) {
  // The current generation is read once. Traced: current + 1 is dropped as a different play,
  // kSoundChannels and 0xFFFF are dropped as channels that do not exist, and a high word of 7
  // still releases because only the low word is read.
  const LPARAM current = g_Sound.m_aChannel[kChannelSe].m_nPlayGen.load();
  struct Case {
    WPARAM channel;
    LPARAM generation;
    bool released;
  } cases[] = {
      {kChannelSe, current + 1, false},         {kSoundChannels, current, false},
      {0xFFFF, current, false},                 {kChannelSe | (7u << 16), current, true},
      {kChannelSe, current, true},
  };
  g_nSeMode = 3;  // the script waits for the exclusive effect
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.channel << " " << c.generation);
    // Set again for every row, so a release in one row cannot hide the result of the next.
    g_nPending = PND_EFFECT;
    EXPECT_EQ(Platform().SendMessage(m_hWnd, kSoundEndedMessage, c.channel, c.generation), 0);
    EXPECT_EQ(g_nPending, c.released ? 0u : PND_EFFECT);
  }
  // Put back so later tests do not wait for an effect.
  g_nSeMode = 0;
  g_nPending = 0;
}

// While the quit question is open a second close is refused without a second
// question; a menu command that comes while another one runs is dropped.
TEST_F(AppRunningTest, NeitherACloseNorAMenuCommandRunsTwiceAtOnce) {
  int asked = 0;
  LRESULT nested = -1;
  // Only on the first box does the handler send a second WM_CLOSE. That close returns 1 without
  // asking again, so asked stays at 1.
  Platform().OnUnexpectedBox([&](const plat::HeadlessPlatform::Box&) {
    if (++asked == 1) nested = Platform().SendMessage(m_hWnd, WM_CLOSE, 0, 0);
  });
  EXPECT_EQ(Platform().SendMessage(m_hWnd, WM_CLOSE, 0, 0), 1);  // the question answered "no"
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(nested, 1);
  EXPECT_EQ(Platform().MainWindow(), m_hWnd);

  asked = 0;
  // A version command sent while the version box is open is dropped, so only one box is shown.
  Platform().OnUnexpectedBox([&](const plat::HeadlessPlatform::Box&) {
    if (++asked == 1) Platform().SendMessage(m_hWnd, WM_COMMAND, IDM_VERSION, 0);
  });
  Platform().SendMessage(m_hWnd, WM_COMMAND, IDM_VERSION, 0);
  EXPECT_EQ(asked, 1);

  // Neither guard outlives its box.
  asked = 0;
  // After the boxes close, one more version command shows its box and a confirmed close removes
  // the window.
  Platform().OnUnexpectedBox([&](const plat::HeadlessPlatform::Box&) { ++asked; });
  Platform().SendMessage(m_hWnd, WM_COMMAND, IDM_VERSION, 0);
  EXPECT_EQ(asked, 1);
  Platform().ExpectBox(IDOK);
  Platform().SendMessage(m_hWnd, WM_CLOSE, 0, 0);
  EXPECT_EQ(Platform().MainWindow(), nullptr);
}
