// Clicks, the pressed look and right clicks at each wait state; hiding the
// windows and showing them again; a window button that runs instead of the
// prompt advancing.
#include <gtest/gtest.h>

#include <cstring>

#include "frame/menu.h"
#include "frame/window.h"
#include "graphics/app_graphics.h"
#include "graphics/screen/screen_mode.h"
#include "scenario/message/msg_system.h"
#include "scenario/message/skip_toggle.h"
#include "scenario/script/script_context.h"
#include "scenario/text/text_buffer.h"
#include "scenario/message/track_cursor.h"
#include "tests/scenario/message_input_fixture.h"

namespace {

class ClickTest : public MessageInputTest {};

TEST_F(ClickTest, ClickByWaitState) {
  struct Case {
    uint32_t pending;
    int skip;
    int byPlayer;
    uint32_t pendingAfter;
    int skipAfter;
  } cases[] = {
      {PND_PROMPT, 1, 1, 0, 1},
      {PND_PROMPT, 1, 0, 0, 1},             // auto mode advances a prompt as a click does
      {PND_PROMPT, 8, 1, PND_PROMPT, 8},    // the player's click does nothing while skipping
      {PND_FPROMPT, 1, 1, 0, 1},
      {PND_FPROMPT, 2, 0, 0, 1},
      {PND_PAUSE, 1, 1, 0, 1},
      {PND_MSG, 1, 1, PND_MSG, 2},          // the text is finished at once
      {PND_MSG, 0, 1, PND_MSG, 0},          // unless skipping is not allowed
      {PND_MOVIE, 1, 1, 0, 1},
      {PND_EFFECT, 1, 1, PND_EFFECT, 1},
      {PND_TIMEWAIT, 1, 1, PND_TIMEWAIT, 1},
      {PND_SLCT, 1, 0, PND_SLCT, 1},        // only the player picks a choice
      {PND_BTNWAIT, 1, 0, PND_BTNWAIT, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.pending << std::dec << " skip " << c.skip << " by "
                                    << c.byPlayer);
    g_nPending = c.pending;
    g_nSkipState = c.skip;
    m_Window.m_nShown = 1;
    MsgOnClick(c.byPlayer);
    EXPECT_EQ(g_nPending, c.pendingAfter);
    EXPECT_EQ(g_nSkipState, c.skipAfter);
  }
}

TEST_F(ClickTest, PagePromptClearsThePage) {
  g_nPending = PND_FPROMPT;
  std::snprintf(g_pLogLine, kLogLineSize, "%s", S(u8"あいう\\f").c_str());
  std::snprintf(g_szSpeaker, sizeof g_szSpeaker, "%s", S(u8"名前").c_str());
  m_Window.m_nCursorX = 300;
  m_Window.m_nLine = 2;
  g_ScriptRoot.m_pRead = g_ScriptRoot.m_pTextStart = g_pTextBuf + 12;
  MsgOnClick(1);
  EXPECT_EQ(g_nPending, 0u);
  EXPECT_EQ(g_pLogLine[0], '\0');
  EXPECT_EQ(g_szSpeaker[0], '\0');
  EXPECT_EQ(m_Window.m_nCursorX, kOriginX);
  EXPECT_EQ(m_Window.m_nLine, 0);
  EXPECT_EQ(g_ScriptRoot.m_pRead, g_pTextBuf);
  EXPECT_EQ(g_ScriptRoot.m_pTextStart, g_pTextBuf);
}

TEST_F(ClickTest, PromptWithoutWindowIsTheAuthorsError) {
  for (uint32_t pending : {PND_PROMPT, PND_FPROMPT, PND_SLCT}) {
    SCOPED_TRACE(pending);
    g_nCurMsgWnd = -1;
    g_nPending = pending;
    ExpectBoxes(1);
    MsgOnClick(1);
    EXPECT_EQ(g_nPending, pending);
    const std::string text = Platform().Boxes().back().text;
    EXPECT_EQ(plat::SjisToUtf8(text), pending == PND_SLCT
                                          ? "PND_SLCT がアクティブなウィンドウのない状態で発行されました。"
                                          : "PND_FPROMPT がアクティブなウィンドウのない状態で発行されました。");
  }
}

// Up and down without a current window are the author's error in every wait;
// with a window that is not shown they do nothing.
TEST_F(ClickTest, UpAndDownNeedAShownWindow) {
  MakeWaitButtons(2);
  CursorAt(0, 0);
  for (uint32_t pending : {uint32_t{0}, uint32_t{PND_PROMPT}, uint32_t{PND_MSG}, uint32_t{PND_BTNWAIT}, uint32_t{PND_SLCT}}) {
    SCOPED_TRACE(pending);
    g_nPending = pending;
    g_nCurMsgWnd = -1;
    ExpectBoxes(1);
    const size_t before = Platform().Boxes().size();
    MsgOnKey(KEY_DOWN);
    ASSERT_EQ(Platform().Boxes().size(), before + 1);
    EXPECT_EQ(plat::SjisToUtf8(Platform().Boxes().back().text),
              "PND_SLCT がアクティブなウィンドウのない状態で発行されました。");
    g_nCurMsgWnd = 0;
    m_Window.m_nShown = 2;
    MsgOnKey(KEY_UP);
    EXPECT_EQ(Platform().Boxes().size(), before + 1);
    EXPECT_EQ(m_Keys.m_ptCursor.x, 0) << "no wait button is chosen";
  }
}

// A right click hides the windows with the system sprites; the next click
// only shows them again, and the one after advances.
TEST_F(ClickTest, RightClickHidesAndAClickShows) {
  g_nPending = PND_PROMPT;
  MsgOnCancel();
  EXPECT_EQ(m_Window.m_nShown, 0);
  MsgOnClick(1);
  EXPECT_EQ(m_Window.m_nShown, 1);
  EXPECT_EQ(g_nPending, PND_PROMPT);
  MsgOnCancel();
  MsgOnCancel();
  EXPECT_EQ(m_Window.m_nShown, 1) << "the second right click shows them";
  MsgOnClick(1);
  EXPECT_EQ(g_nPending, 0u);
}

// Auto mode reads on behind hidden windows; the next text shows them.
TEST_F(ClickTest, AutoClickLeavesHiddenWindowsHidden) {
  g_nPending = PND_PROMPT;
  MsgOnCancel();
  MsgOnClick(0);
  EXPECT_EQ(m_Window.m_nShown, 0);
  EXPECT_EQ(g_nPending, 0u);
}

TEST_F(ClickTest, HidingDropsTheSystemSpritesFromTheScene) {
  CSprite* sprites = m_Sprites;
  CSprite* table[2] = {&sprites[0], &sprites[1]};
  MakeStill(&sprites[1], "face", 24, 0, 0, 8, 8, {0x3366AA});
  sprites[1].m_nClass = 1;
  g_ppSprite = table;
  g_nSpriteCount = 2;
  g_nPending = PND_PROMPT;
  MsgOnCancel();
  EXPECT_EQ(sprites[1].m_nClass & 0x80, 0x80);
  EXPECT_NE(PixelAt(g_pVsFront, 2, 2), 0x3366AAu);
  EXPECT_EQ(m_Core.m_bRedrawPending, 1) << "new text showing the window brings them back";
  MsgOnCancel();
  EXPECT_EQ(sprites[1].m_nClass, 1);
  EXPECT_EQ(PixelAt(g_pVsFront, 2, 2), 0x3366AAu);
  EXPECT_EQ(PixelAt(g_pVsClean, 2, 2), 0x3366AAu) << "the windows are restored over the system sprites";
  EXPECT_EQ(m_Core.m_bRedrawPending, 0);
  g_ppSprite = nullptr;
  g_nSpriteCount = 0;
}

// The line-prompt icon goes from the front screen with the margin of its
// shadow, whether a click or skipping releases the prompt.
TEST_F(ClickTest, ReleasingALinePromptErasesTheIconWithItsShadow) {
  CSprite& icon = m_Window.m_PpIcon;
  std::strcpy(icon.m_szName, "pp");
  icon.m_nX = 20;
  icon.m_nY = 30;
  icon.m_nWidth = 16;
  icon.m_nHeight = 64;
  icon.m_nLastCel = 3;
  const int left = kX + 20, top = kY + 30;
  struct Case {
    int shadow;
    bool skipping;
  } cases[] = {{0, false}, {3, false}, {3, true}, {1, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "shadow " << c.shadow << (c.skipping ? " skipping" : " click"));
    g_crShadow = static_cast<COLORREF>(c.shadow) << 24;
    Fill(g_pVsFront, 0x777777);
    Fill(g_pVsScene, 0x111111);
    Picture expected = Snapshot(g_pVsFront);
    expected.Paint(left, top, 16 + c.shadow, 16 + c.shadow, 0x111111);
    g_nPending = PND_PROMPT;
    if (c.skipping)
      MsgSkipWaits();
    else
      MsgOnClick(1);
    EXPECT_EQ(g_nPending, 0u);
    EXPECT_EQ(Differences(g_pVsFront, expected), "");
  }
  g_crShadow = 0;
}

TEST_F(ClickTest, CancelEndsSkipModeFirst) {
  g_nPending = PND_PROMPT;
  g_nSkipState = 8;
  MsgOnCancel();
  EXPECT_EQ(g_nSkipState, 1);
  EXPECT_EQ(m_Window.m_nShown, 1);
}

class WindowButtonTest : public MessageInputTest {
 protected:
  void SetUp() override {
    MessageInputTest::SetUp();
    MakeStill(&m_Button, "auto", 24, 500, 150, 40, 20, {0x101010, 0x202020, 0x303030});
    std::snprintf(m_Button.m_szCommand, sizeof m_Button.m_szCommand, "automode");
    m_Button.m_nCel = 0;
    m_Window.m_pButtons = &m_Button;
  }
  void TearDown() override {
    m_Window.m_pButtons = nullptr;
    MessageInputTest::TearDown();
  }
  void CursorOnButton() { CursorAt(kX + 500 + 39, kY + 150 + 19); }  // edges count
  CButton m_Button{};
  CButton m_Over{};  // a second button, linked by the test that needs it
};

TEST_F(WindowButtonTest, ClickRunsTheButtonAndKeepsThePrompt) {
  g_nPending = PND_PROMPT;
  CursorOnButton();
  MsgOnPress();
  EXPECT_EQ(m_Button.m_bPressed, 2);
  MsgOnClick(1);
  EXPECT_EQ(g_bAutoMode, 1);
  EXPECT_EQ(m_Button.m_bPressed, 0);
  EXPECT_EQ(g_nPending, PND_PROMPT);
  MsgOnClick(0);
  EXPECT_EQ(g_nPending, PND_PROMPT) << "auto mode never advances over a window button";
  EXPECT_EQ(g_bAutoMode, 1) << "and does not press it";
  CursorAt(kX + 500 + 40, kY + 150);
  MsgOnClick(1);
  EXPECT_EQ(g_nPending, 0u);
}

TEST_F(WindowButtonTest, HiddenButtonIsNotHit) {
  g_nPending = PND_PROMPT;
  m_Button.m_nCel = kButtonHidden;
  CursorOnButton();
  MsgOnClick(1);
  EXPECT_EQ(g_bAutoMode, 0);
  EXPECT_EQ(g_nPending, 0u);
}

TEST_F(WindowButtonTest, StartSkipTurnsSkipModeOn) {
  std::snprintf(m_Button.m_szCommand, sizeof m_Button.m_szCommand, "startskip");
  for (int skip : {1, 0}) {
    g_nPending = PND_PROMPT;
    g_nSkipState = skip;
    CursorOnButton();
    MsgOnClick(1);
    EXPECT_EQ(g_nSkipState, skip == 1 ? 8 : 0);
  }
}

// While skipping a press draws no pressed look but over choices and wait
// buttons, which skipping does not pass.
TEST_F(WindowButtonTest, APressWhileSkippingIsPressedOnlyAtAChoiceOrAWaitButton) {
  // A wait button and a backlog button where the window button is.
  MakeWaitButtons(1);
  m_WaitButtons[0].m_nX = kX + 500;
  m_WaitButtons[0].m_nY = kY + 150;
  MakeStill(&m_ViewButtons[0], "bb", 24, kX + 500, kY + 150, 40, 20, {0x111111, 0x222222, 0x333333});
  g_apBacklogBtn[0] = &m_ViewButtons[0];
  MakeChoices({u8"はい"});
  auto pressed = [&](uint32_t pending) {
    if (pending == PND_BTNWAIT) return m_WaitButtons[0].m_nCel == 2;
    if (pending == PND_BACKLOG) return m_ViewButtons[0].m_nCel == 2;
    return m_Button.m_bPressed == 2;
  };
  auto pressedColour = [](uint32_t pending) {
    return pending == PND_BTNWAIT ? 0x708090u : pending == PND_BACKLOG ? 0x333333u : 0x303030u;
  };
  struct Case {
    uint32_t pending;
    int skip;
    bool pressedAfter;
  } cases[] = {
      {PND_PROMPT, 1, true},    {PND_PROMPT, 8, false},  {PND_PROMPT, 4, false},
      {PND_FPROMPT, 1, true},   {PND_FPROMPT, 8, false}, {PND_BACKLOG, 1, true},
      {PND_BACKLOG, 4, false},  {PND_SLCT, 8, true},     {PND_SLCT, 4, true},
      {PND_BTNWAIT, 8, true},   {PND_BTNWAIT, 4, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.pending << std::dec << " skip " << c.skip);
    m_Button.m_bPressed = 0;
    m_Button.m_nCel = 0;
    m_WaitButtons[0].m_nCel = 0;
    m_ViewButtons[0].m_nCel = 0;
    Fill(g_pVsFront, 0);
    g_nPending = c.pending;
    g_nSkipState = c.skip;
    CursorAt(kX + 520, kY + 160);
    MsgOnPress();
    EXPECT_EQ(pressed(c.pending), c.pressedAfter);
    EXPECT_EQ(PixelAt(g_pVsFront, kX + 520, kY + 160), c.pressedAfter ? pressedColour(c.pending) : 0u);
  }
  g_nSkipState = 1;
  g_nChoiceCount = 0;
  g_apBacklogBtn[0] = nullptr;
}

// Of two buttons under the cursor the hover look goes to the last one; a
// click runs the first.
TEST_F(WindowButtonTest, HoverShowsTheLastButtonUnderTheCursor) {
  MakeStill(&m_Over, "skip", 24, 520, 150, 40, 20, {0x404040, 0x505050, 0x606060});
  std::snprintf(m_Over.m_szCommand, sizeof m_Over.m_szCommand, "startskip");
  m_Over.m_nCel = 0;
  m_Button.m_pNext = &m_Over;
  g_nPending = PND_PROMPT;
  CursorAt(kX + 530, kY + 155);
  MsgOnMouseMove();
  EXPECT_EQ(PixelAt(g_pVsFront, kX + 530, kY + 155), 0x505050u);
  EXPECT_EQ(PixelAt(g_pVsFront, kX + 510, kY + 155), 0x101010u);
  MsgOnClick(1);
  EXPECT_EQ(g_bAutoMode, 1);
  EXPECT_EQ(g_nSkipState, 1);
}

TEST_F(WindowButtonTest, HoverDrawsTheHoverCel) {
  g_nPending = PND_PROMPT;
  CursorOnButton();
  MsgOnMouseMove();
  EXPECT_EQ(PixelAt(g_pVsFront, kX + 510, kY + 155), 0x202020u);
  CursorAt(0, 0);
  MsgOnMouseMove();
  EXPECT_EQ(PixelAt(g_pVsFront, kX + 510, kY + 155), 0x101010u);
  g_bAutoMode = 1;
  MsgOnMouseMove();
  EXPECT_EQ(PixelAt(g_pVsFront, kX + 510, kY + 155), 0x303030u) << "auto mode on shows pressed";
}

}  // namespace

namespace {

class TrackCursorTest : public MessageInputTest {
 protected:
  void TearDown() override {
    g_nScreenMode = 0;
    g_bMenuShown = 0;
    g_hMenu = nullptr;
    MessageInputTest::TearDown();
  }
};

// In the full-screen modes the menu bar comes while the cursor is on the top
// row and goes when it leaves; the window mode keeps its menu.
TEST_F(TrackCursorTest, FullScreenAttachesTheMenuOnTheTopRow) {
  g_hMenu = &MainMenu();
  const HWND hwnd = m_pProgramWindow->Handle();
  int x = 0, y = 0;
  for (int mode : {0, 1}) {
    SCOPED_TRACE(mode);
    g_nScreenMode = mode;
    g_bMenuShown = 0;
    Platform().SetMenu(hwnd, nullptr);
    CursorAt(200, 0);
    EXPECT_EQ(MsgTrackCursor(hwnd, &x, &y), 1);
    EXPECT_EQ(Platform().HasMenu(hwnd), mode == 1);
    CursorAt(200, 300);
    EXPECT_EQ(MsgTrackCursor(hwnd, &x, &y), 1);
    EXPECT_FALSE(Platform().HasMenu(hwnd));
    EXPECT_EQ(g_bMenuShown, 0);
  }
  Platform().Activate(false);
  EXPECT_EQ(MsgTrackCursor(hwnd, &x, &y), 0);
}

// Mode 2 on a display 768 rows tall: the picture lies 84 rows down, and only
// the screen's top row, not the black band above the picture, brings the bar.
TEST_F(TrackCursorTest, ModeTwoWithBordersAttachesTheMenuOnlyOnTheScreensTopRow) {
  g_hMenu = &MainMenu();
  const HWND hwnd = m_pProgramWindow->Handle();
  AppGraphics().m_pWindow = m_pProgramWindow.get();
  m_pProgramWindow->SetOffsetY(84);
  g_nScreenMode = 2;
  struct Case {
    int clientY;
    int pictureY;
    bool menu;
  } cases[] = {{40, -44, false}, {0, -84, true}, {83, -1, false}, {84, 0, false}, {-3, -87, true}};
  int x = 0, y = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.clientY);
    CursorAt(200, c.clientY);
    EXPECT_EQ(MsgTrackCursor(hwnd, &x, &y), 1);
    EXPECT_EQ(y, c.pictureY);
    EXPECT_EQ(Platform().HasMenu(hwnd), c.menu);
    EXPECT_EQ(g_bMenuShown, c.menu ? 1 : 0);
  }
  m_pProgramWindow->SetOffsetY(0);
  AppGraphics().m_pWindow = nullptr;
}

}  // namespace
