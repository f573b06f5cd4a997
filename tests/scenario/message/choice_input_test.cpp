// A choice picked with the mouse and with the keys; the keys' ends; the
// wheel and auto mode never pick.
#include <gtest/gtest.h>

#include "scenario/core_calls.h"
#include "scenario/message/save_menu.h"
#include "tests/scenario/message_input_fixture.h"

namespace {

class ChoiceInputTest : public MessageInputTest {
 protected:
  void SetUp() override {
    MessageInputTest::SetUp();
    MakeChoices({u8"はい", u8"いいえ", u8"まだ"});
    g_nPending = PND_SLCT;
  }
  void TearDown() override {
    g_nChoiceCount = 0;
    MessageInputTest::TearDown();
  }
  void ExpectChosen(int index) {
    EXPECT_EQ(g_nPending, 0u);
    EXPECT_EQ(IntVar("reg"), index);
    EXPECT_EQ(g_nChoiceCount, 0);
    EXPECT_EQ(g_EffectQueue[0].nCode, 2) << "the page is cleared";
    ASSERT_NE(g_pBacklogList, nullptr);
    EXPECT_EQ(Text(VarListTail(g_pBacklogList)), index == 1 ? "いいえ" : index == 2 ? "まだ" : "はい");
  }
};

TEST_F(ChoiceInputTest, ChosenByMouse) {
  CursorOnChoice(1);
  MsgOnMouseMove();
  EXPECT_EQ(g_nChoiceHover, 1);
  MsgOnClick(1);
  ExpectChosen(1);
}

TEST_F(ChoiceInputTest, ClickOutsideTheHighlightDoesNothing) {
  CursorOnChoice(1);
  MsgOnMouseMove();
  CursorAt(kX + kW - 2, kY + kH - 2);
  MsgOnClick(1);
  EXPECT_EQ(g_nPending, PND_SLCT);
  EXPECT_EQ(g_pBacklogList, nullptr);
}

TEST_F(ChoiceInputTest, ChosenByKeys) {
  MsgOnKey(KEY_UP);
  EXPECT_EQ(g_nChoiceHover, 0) << "up with no highlight takes the first";
  MsgOnKey(KEY_UP);
  EXPECT_EQ(g_nChoiceHover, 0);
  MsgOnKey(KEY_DOWN);
  MsgOnKey(KEY_DOWN);
  EXPECT_EQ(g_nChoiceHover, 2);
  MsgOnKey(KEY_DOWN);
  EXPECT_EQ(g_nChoiceHover, 2) << "down at the last does nothing";
  MsgOnKey(KEY_UP);
  EXPECT_EQ(g_nChoiceHover, 1);
  // The keys put the cursor on the box, so the click lands there.
  EXPECT_EQ(m_Keys.m_ptCursor.x, kX + kOriginX + 4);
  EXPECT_EQ(m_Keys.m_ptCursor.y, kY + kOriginY + 2 * kStep - 5);
  MsgOnClick(1);
  ExpectChosen(1);
}

TEST_F(ChoiceInputTest, WheelAndAutoModeNeverPick) {
  CursorOnChoice(0);
  MsgOnMouseMove();
  MsgOnWheel(0xFFFF0000u);
  MsgOnClick(0);
  EXPECT_EQ(g_nPending, PND_SLCT);
}

TEST_F(ChoiceInputTest, AChoiceEndsSkipModeButNotTheSkipKey) {
  for (int skip : {8, 4}) {
    SCOPED_TRACE(skip);
    MakeChoices({u8"はい", u8"いいえ"});
    g_nPending = PND_SLCT;
    g_nSkipState = skip;
    CursorOnChoice(0);
    MsgOnMouseMove();
    MsgOnClick(1);
    EXPECT_EQ(g_nPending, 0u);
    EXPECT_EQ(g_nSkipState, skip == 8 ? 1 : 4);
  }
}

}  // namespace

// The save and load screens opened from a window button or a command leave a
// choice with the cursor on its first line; a save screen that did not run
// leaves the cursor alone.
TEST_F(ChoiceInputTest, TheSaveAndLoadScreensLeaveTheCursorOnTheFirstChoice) {
  const CCoreCalls saved = g_CoreCalls;
  const POINT first{kX + kOriginX + 4, kY + kOriginY + kStep - 5};
  struct Case {
    const char* name;
    int (*run)();    // the screen's runner
    int (*open)();   // how the game opens it
    bool moved;
  } cases[] = {
      {"save", [] { return 1; }, &MsgOpenSaveMenu, true},
      {"save not run", [] { return 0; }, &MsgOpenSaveMenu, false},
      {"load", [] { return 0; }, &MsgOpenLoadMenu, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    g_CoreCalls.RunSaveMode = c.run;
    g_CoreCalls.RunLoadMode = c.run;
    CursorAt(700, 20);
    c.open();
    const POINT at = m_Keys.m_ptCursor;
    EXPECT_EQ(at.x, c.moved ? first.x : 700);
    EXPECT_EQ(at.y, c.moved ? first.y : 20);
  }
  g_CoreCalls = saved;
}
