// The backlog view: opened by the wheel at a prompt, paged to its first
// entry and back by wheel notches, the page keys and its buttons, and closed
// back to the wait it was opened at.
#include <gtest/gtest.h>

#include "graphics/scene/scene_compose.h"
#include "scenario/core_state.h"
#include "tests/scenario/message_input_fixture.h"

namespace {

constexpr uint32_t kUp = 0x10000, kDown = 0xFFFF0000u;

class BacklogViewTest : public MessageInputTest {
 protected:
  void SetUp() override {
    MessageInputTest::SetUp();
    // Three pages: [あ い], [う え], [お]; the newest entry has no page end yet.
    m_apEntry[0] = AddEntry(u8"あ");
    m_apEntry[1] = AddEntry(u8"い\\f");
    m_apEntry[2] = AddEntry(u8"う");
    m_apEntry[3] = AddEntry(u8"え\\f");
    m_apEntry[4] = AddEntry(u8"お");
    g_nPending = PND_PROMPT;
  }
  void ExpectOpenAt(int entry) {
    EXPECT_EQ(g_nPending, PND_BACKLOG);
    EXPECT_EQ(g_nPendingSaved, PND_PROMPT);
    EXPECT_EQ(g_pBacklogPage, m_apEntry[entry]);
    EXPECT_EQ(m_Core.m_bTitleLocked, 1);
  }
  void ExpectClosed() {
    EXPECT_EQ(g_nPending, PND_PROMPT);
    EXPECT_EQ(g_nPendingSaved, 0u);
    EXPECT_EQ(g_pBacklogPage, nullptr);
    EXPECT_EQ(m_Core.m_bTitleLocked, 0);
  }
  CVarNode* m_apEntry[5] = {};
};

TEST_F(BacklogViewTest, WheelPagesToTheFirstEntryAndBack) {
  const struct Step {
    uint32_t wheel;
    int page;  // -1 closed
  } steps[] = {
      {kUp, 4}, {kUp, 2}, {kUp, 0}, {kUp, 0},  // the first page is drawn again
      {kDown, 2}, {kDown, 4}, {kDown, -1},     // past the last page the view closes
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(testing::Message() << std::hex << s.wheel << std::dec << " to " << s.page);
    MsgOnWheel(s.wheel);
    if (s.page < 0)
      ExpectClosed();
    else
      ExpectOpenAt(s.page);
    EXPECT_EQ(Text(m_apEntry[4]), "お") << "the newest entry's page end is undone";
  }
}

TEST_F(BacklogViewTest, WheelDownWithTheViewClosedAdvancesThePrompt) {
  MsgOnWheel(kDown);
  EXPECT_EQ(g_nPending, 0u);
  EXPECT_EQ(g_pBacklogPage, nullptr);
}

TEST_F(BacklogViewTest, HomeAndEndShowTheOldestAndTheNewestPage) {
  MsgOnKey(KEY_HOME);
  ExpectOpenAt(0);
  MsgOnKey(KEY_END);
  ExpectOpenAt(4);
  MsgOnKey(KEY_HOME);
  ExpectOpenAt(0);
  MsgOnCancel();
  ExpectClosed();
  EXPECT_EQ(Text(m_apEntry[4]), "お");
}

TEST_F(BacklogViewTest, NothingWithAnEmptyBacklogOrOutsideAPrompt) {
  VarListFree(&g_pBacklogList);
  MsgOnWheel(kUp);
  MsgOnKey(KEY_HOME);
  MsgOnKey(KEY_END);
  EXPECT_EQ(g_nPending, PND_PROMPT);
  m_apEntry[0] = AddEntry(u8"あ");
  for (uint32_t pending : {PND_MSG, PND_EFFECT, PND_BTNWAIT}) {
    g_nPending = pending;
    MsgOnWheel(kUp);
    MsgOnKey(KEY_END);
    EXPECT_EQ(g_nPending, pending);
  }
  g_nPending = PND_PROMPT;
  m_Window.m_nShown = 0;
  MsgOnWheel(kUp);
  EXPECT_EQ(g_nPending, PND_PROMPT) << "not while the window is hidden";
}

TEST_F(BacklogViewTest, ClosingAtAChoiceReturnsToIt) {
  MakeChoices({u8"はい", u8"いいえ"});
  g_nPending = PND_SLCT;
  MsgOnWheel(kUp);
  EXPECT_EQ(g_nPendingSaved, PND_SLCT);
  MsgOnWheel(kDown);
  EXPECT_EQ(g_nPending, PND_SLCT);
  EXPECT_EQ(m_Keys.m_ptCursor.x, kX + kOriginX + 4) << "the cursor goes to the first choice";
  EXPECT_EQ(m_Keys.m_ptCursor.y, kY + kOriginY + kStep - 5);
  g_nChoiceCount = 0;
}

// The view's buttons: 0 previous page and 1 next page by the wheel's message,
// 2 oldest, 3 newest, 4 close.
TEST_F(BacklogViewTest, ButtonsPageAndClose) {
  CButton* buttons = m_ViewButtons;
  for (int i = 0; i < kBacklogButtons; ++i) {
    MakeStill(&buttons[i], "bb", 24, 100 + 60 * i, 500, 50, 20, {0x111111, 0x222222, 0x333333});
    g_apBacklogBtn[i] = &buttons[i];
  }
  auto press = [&](int i) {
    CursorAt(100 + 60 * i + 25, 510);
    MsgOnPress();
    EXPECT_EQ(buttons[i].m_nCel, 2);
    MsgOnClick(1);
  };
  MsgOnWheel(kUp);
  press(2);
  ExpectOpenAt(0);
  press(3);
  ExpectOpenAt(4);
  CursorAt(100, 510);  // the edge is outside
  MsgOnClick(1);
  ExpectOpenAt(4);
  // Close is the cancel key: in skip mode it first ends skip mode (the
  // player's click does nothing while skipping; the auto click reaches it).
  g_nSkipState = 8;
  CursorAt(100 + 60 * 4 + 25, 510);
  MsgOnClick(0);
  ExpectOpenAt(4);
  EXPECT_EQ(g_nSkipState, 1);
  press(4);
  ExpectClosed();
  for (CButton*& b : g_apBacklogBtn) b = nullptr;
}

TEST_F(BacklogViewTest, TheViewDarkensTheSceneAndCloseRestoresThePage) {
  g_dwFillColor = 0xC8C8C8;
  m_View.m_nInnerW = 200;
  m_View.m_nInnerH = 100;
  MsgOnWheel(kUp);
  EXPECT_EQ(PixelAt(g_pVsFront, 50, 50), 0x777777u) << "each channel loses (255 - 0) x 32 %";
  EXPECT_EQ(PixelAt(g_pVsFront, 250, 50), 0xC8C8C8u);
  MsgOnCancel();
  ExpectClosed();
  EXPECT_EQ(PixelAt(g_pVsFront, 50, 50), 0xC8C8C8u);
  g_dwFillColor = 0;
}

}  // namespace
