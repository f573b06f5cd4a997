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

// A voiced entry and a button take the cursor strictly inside: on any edge
// the entry is not hovered, the button neither hovered nor pressed (the
// voice's replay: SoundPlayTest).
TEST_F(BacklogViewTest, TheEdgesOfEntriesAndButtonsAreOutside) {
  const RECT entry{200, 100, 400, 140};
  *BacklogHeader(m_apEntry[4]) = CBacklogEntry{entry.left, entry.top, entry.right, entry.bottom, 0, "v001"};
  const RECT button{600, 300, 650, 320};
  MakeStill(&m_ViewButtons[0], "bb", 24, button.left, button.top, 50, 20, {0x111111, 0x222222, 0x333333});
  g_apBacklogBtn[0] = &m_ViewButtons[0];
  MsgOnWheel(kUp);
  ExpectOpenAt(4);
  struct Case {
    const char* where;
    int fx, fy;  // 0 the left or top edge, 1 one in, 2 the middle, 3 one in from the other edge, 4 that edge
  } cases[] = {{"left", 0, 2},  {"right", 4, 2},     {"top", 2, 0},        {"bottom", 2, 4},
               {"inside", 2, 2}, {"top left", 1, 1}, {"bottom right", 3, 3}};
  auto at = [](const RECT& r, int fx, int fy) {
    const int xs[] = {r.left, r.left + 1, (r.left + r.right) / 2, r.right - 1, r.right};
    const int ys[] = {r.top, r.top + 1, (r.top + r.bottom) / 2, r.bottom - 1, r.bottom};
    return POINT{xs[fx], ys[fy]};
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    const bool inside = c.fx % 4 != 0 && c.fy % 4 != 0;
    POINT p = at(entry, c.fx, c.fy);
    CursorAt(p.x, p.y);
    MsgOnMouseMove();
    EXPECT_EQ(g_nBacklogHoverLine, inside ? 0 : -1);

    p = at(button, c.fx, c.fy);
    CursorAt(p.x, p.y);
    MsgOnMouseMove();
    EXPECT_EQ(m_ViewButtons[0].m_nCel, inside ? 1 : 0);
    MsgOnPress();
    EXPECT_EQ(m_ViewButtons[0].m_nCel, inside ? 2 : 0);
    m_ViewButtons[0].m_nCel = 0;
  }
  g_apBacklogBtn[0] = nullptr;
}

// Of two voiced entries under the cursor the later one is the hovered line,
// and the page is drawn again only when the hovered line changes.
TEST_F(BacklogViewTest, TheLastEntryUnderTheCursorIsTheHoveredLine) {
  *BacklogHeader(m_apEntry[2]) = CBacklogEntry{100, 100, 400, 140, 0, "v001"};
  *BacklogHeader(m_apEntry[3]) = CBacklogEntry{300, 120, 600, 160, 0, "v002"};
  MsgOnWheel(kUp);
  MsgOnWheel(kUp);
  ExpectOpenAt(2);
  const struct Step {
    POINT cursor;
    int hovered;
    bool drawn;
  } steps[] = {
      {{350, 130}, 1, true}, {{351, 131}, 1, false},  // in both
      {{200, 110}, 0, true}, {{500, 150}, 1, true},   {{550, 155}, 1, false},
      {{50, 50}, -1, true},  {{60, 60}, -1, false},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(testing::Message() << s.cursor.x << "," << s.cursor.y);
    m_Log.clear();
    CursorAt(s.cursor.x, s.cursor.y);
    MsgOnMouseMove();
    EXPECT_EQ(g_nBacklogHoverLine, s.hovered);
    EXPECT_EQ(!m_Log.empty(), s.drawn);
  }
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
