// The wait-button commands from scripts: the table, pictures, places and
// captions with their type checks, showing and hiding, and a menu waited on
// with a disabled button, keys and the right-click value.
#include <gtest/gtest.h>

#include "frame/key_manager.h"
#include "graphics/app_graphics.h"
#include "scenario/message/message_input.h"
#include "scenario/message/pending.h"
#include "scenario/script/var_value.h"
#include "scenario/message/wait_buttons.h"
#include "tests/scenario/picture_test_fixture.h"

namespace {

// Fixture for scripts that build wait buttons: it writes the pictures b0 and b1, both 40 by 60,
// parks the cursor at (-1, -1) so that no button starts under it, and hands m_Keys to the graphics
// so the input calls read the cursor the tests place; TearDown unhooks m_Keys before it is
// destroyed and frees the button table so each test starts without one.
class ButtonCommandsTest : public PictureTest {
 protected:
  void SetUp() override {
    PictureTest::SetUp();
    MakeScreens();
    WritePicture("b0", 40, 60);
    WritePicture("b1", 40, 60, 0x10, 0x20, 0x30);
    m_Keys.m_ptCursor = POINT{-1, -1};
    AppGraphics().m_pKeyManager = &m_Keys;
    // No cancel value at the start, so that an rbtn from an earlier test cannot end a wait in
    // RightClickGivesTheCancelValue.
    g_nCancelButton = -1;
  }
  void TearDown() override {
    AppGraphics().m_pKeyManager = nullptr;
    FreeButtonTable();
    g_nCancelButton = -1;
    PictureTest::TearDown();
  }
  // Puts the cursor 5 pixels in from the button's corner: button 1 at (200, 100) gives (205, 105).
  void CursorOn(int i) { m_Keys.m_ptCursor = POINT{g_ppButton[i]->m_nX + 5, g_ppButton[i]->m_nY + 5}; }
  // A menu of three buttons: two with pictures, the third without.
  void MakeMenu(const std::string& more = "") {
    // The extra lines run before btnenable(0), the command that leaves the script waiting on the
    // menu; a menu that fails to wait stops the test here.
    ASSERT_EQ(RunLines("btn(3)\nbtnset(0, \"b0\", 100, 100)\nbtnset(1, \"b1\", 200, 100)\n"
                       "btnset(2, \"\", 300, 100)\nbtnon(-1)\n" + more + "btnenable(0)")
                  .pending,
              PND_BTNWAIT);
    m_Window.m_nShown = 1;  // the keys move over a shown window only
  }
  CKeyManager m_Keys;
};

TEST_F(ButtonCommandsTest, MenuChosenByClick) {
  MakeMenu();
  EXPECT_EQ(g_nButtonCount, 3);
  EXPECT_EQ(g_ppButton[0]->m_nCel, 0);
  // Cel 0 is the resting look and 2, the last cel, the pressed one.
  EXPECT_EQ(g_ppButton[0]->m_nLastCel, 2);
  CursorOn(1);
  MsgOnPress();
  EXPECT_EQ(g_ppButton[1]->m_nCel, 2);
  EXPECT_EQ(g_nPending, PND_BTNWAIT) << "the press only shows the pressed look";
  // Releasing over button 1 ends the wait and writes its number to reg.
  MsgOnClick(1);
  EXPECT_EQ(g_nPending, 0u);
  EXPECT_EQ(IntVar("reg"), 1);
}

TEST_F(ButtonCommandsTest, ButtonWithoutPictureCannotBeChosen) {
  MakeMenu();
  // 5 pixels inside button 2, which has no picture: the click neither ends the wait nor picks it.
  m_Keys.m_ptCursor = POINT{305, 105};
  MsgOnClick(1);
  EXPECT_EQ(g_nPending, PND_BTNWAIT);
  EXPECT_EQ(g_ppButton[2]->m_szName[0], '\0');
}

TEST_F(ButtonCommandsTest, HiddenButtonIsPassedByTheKeys) {
  MakeMenu("btnreset(0)\n");
  EXPECT_EQ(g_ppButton[0]->m_nCel, kButtonHidden);
  MsgOnKey(KEY_DOWN);  // none under the cursor: the first shown one
  // 220 is button 1's centre: 200 plus half of its 40-pixel width.
  EXPECT_EQ(m_Keys.m_ptCursor.x, 220);
  MsgOnKey(KEY_DOWN);  // wraps: the one without a picture has no size
  EXPECT_EQ(m_Keys.m_ptCursor.x, 220);
  MsgOnClick(1);
  EXPECT_EQ(IntVar("reg"), 1);
}

TEST_F(ButtonCommandsTest, KeysMoveAndWrap) {
  MakeMenu();
  // With the cursor at (-1, -1) no button is under it; 120 is button 0's centre, 100 + 40 / 2.
  MsgOnKey(KEY_UP);
  EXPECT_EQ(m_Keys.m_ptCursor.x, 120) << "first button";
  MsgOnKey(KEY_UP);
  EXPECT_EQ(m_Keys.m_ptCursor.x, 220) << "up from the first wraps to the last";
  MsgOnKey(KEY_DOWN);
  EXPECT_EQ(m_Keys.m_ptCursor.x, 120);
}

// Without rbtn a right-click keeps waiting; rbtn(-1) removes the value, btnreset(2) leaves it, and
// btnreset(-1) clears it even after btnon(-1) shows the buttons again.
TEST_F(ButtonCommandsTest, RightClickGivesTheCancelValue) {
  struct Case {
    std::string lines;
    uint32_t pending;
    int32_t reg;
  } cases[] = {
      {"", PND_BTNWAIT, 0},
      {"rbtn(99)\n", 0, 99},
      {"rbtn(99)\nrbtn(-1)\n", PND_BTNWAIT, 0},
      {"rbtn(7)\nbtnreset(2)\n", 0, 7},
      {"rbtn(7)\nbtnreset(-1)\nbtnon(-1)\n", PND_BTNWAIT, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lines);
    MakeMenu(c.lines);
    // reg starts at 0, so a case that expects 0 shows that the cancel wrote nothing.
    SetResultInt(0);
    MsgOnCancel();
    EXPECT_EQ(g_nPending, c.pending);
    EXPECT_EQ(IntVar("reg"), c.reg);
  }
}

TEST_F(ButtonCommandsTest, EnableWaitsOnlyForZeroAndDisableEndsAnyWait) {
  EXPECT_EQ(RunLines("btn(1)\nbtnenable(1)").pending, 0u);
  g_nSkipState = 8;
  EXPECT_EQ(RunLines("btnenable(0)").pending, PND_BTNWAIT);
  EXPECT_EQ(g_nSkipState, 1) << "skipping ends";
  g_nPending = PND_TIMEWAIT;
  // Called straight from the command table: the disable clears even a time wait.
  g_apfnCommand[CMD_BTNDISABLE]();
  EXPECT_EQ(g_nPending, 0u);
}

// A wrong type reports the argument's number and leaves the fields as the table shows: a string
// for x or for y is reported as the third argument and leaves 1 there; a wrong index is reported
// and sets nothing.
TEST_F(ButtonCommandsTest, SetChecksEachArgumentsType) {
  struct Case {
    std::string line;
    std::string message;  // empty: none
    std::string name;
    int x, y;
    std::string caption;
  } cases[] = {
      {"btnset(1, \"b0\", 10, 20)", "", "b0", 10, 20, ""},
      {"btnset(1, \"b0\", \"a\", 20)", "btnsetコマンドの第3引数に不正な値が渡されました。", "b0", 1, 20, ""},
      {"btnset(1, \"b0\", 10, \"a\")", "btnsetコマンドの第3引数に不正な値が渡されました。", "b0", 10, 1, ""},
      {"btnset(1, 5, 10, 20)", "btnsetコマンドの第2引数に不正な値が渡されました。", "", 10, 20, ""},
      {"btnset(1, \"b0\", 10, 20, \"go\", 3, 4)", "", "b0", 10, 20, "go"},
      {"btnset(1, \"b0\", 10, 20, 5, 3, 4)", "btnsetコマンドの第4引数に不正な値が渡されました。", "b0", 10, 20, ""},
      {"btnset(1, \"b0\", 10, 20, \"go\", \"a\", 4)", "btnsetコマンドの第5引数に不正な値が渡されました。", "b0", 10, 20,
       "go"},
      {"btnset(\"a\", \"b0\", 10, 20)", "btnsetコマンドの第1引数に不正な値が渡されました。", "", 0, 0, ""},
      {"btnset(3, \"b0\", 10, 20)", "btnset コマンドのボタン番号指定が間違っています。", "", 0, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    // Rebuilt for each case so that a field set by an earlier case cannot pass for this one.
    FreeButtonTable();
    ExpectBoxes(c.message.empty() ? 0 : 1);
    const ScriptTrace t = RunLines("btn(2)\n" + c.line);
    ASSERT_EQ(t.boxes.size(), c.message.empty() ? 0u : 1u);
    if (!c.message.empty()) {
      EXPECT_EQ(t.boxes[0].text, c.message);
      EXPECT_EQ(t.boxes[0].caption, "デバッグ");
    }
    const CButton& b = *g_ppButton[1];
    // Only the expected name's length is compared; an empty expectation would match anything, so
    // the next line requires an empty name.
    EXPECT_EQ(std::string(b.m_szName).substr(0, c.name.size()), c.name);
    if (c.name.empty()) { EXPECT_EQ(b.m_szName[0], '\0'); }
    EXPECT_EQ(b.m_nX, c.x);
    EXPECT_EQ(b.m_nY, c.y);
    EXPECT_EQ(std::string(b.m_szCaption), c.caption);
  }
}

// A wait button is saved by its picture's name, kept to 15 bytes: a longer
// one loads, and the author is told.
TEST_F(ButtonCommandsTest, PictureNamesLongerThanASaveKeepsAreReported) {
  WritePicture("sixteen_bytes_16", 40, 60);
  WritePicture("fifteen_bytes15", 40, 60);
  // A 15-byte name fits and raises no message.
  RunLines("btn(1)\nbtnset(0, \"fifteen_bytes15\", 10, 20)");
  ExpectBoxes(1);
  const ScriptTrace t = RunLines("btnset(0, \"sixteen_bytes_16\", 10, 20)");
  ASSERT_EQ(t.boxes.size(), 1u);
  EXPECT_EQ(t.boxes[0].caption, "デバッグ");
  EXPECT_EQ(t.boxes[0].text,
            "画像名「 sixteen_bytes_16 」が 15 バイトを超えています。セーブデータには先頭の 15 バイトしか残りません。");
  // The stored name keeps the first 15 of the 16 bytes.
  EXPECT_STREQ(g_ppButton[0]->m_szName, "sixteen_bytes_1");
}

TEST_F(ButtonCommandsTest, IndexOutsideTheTableIsTheAuthorsError) {
  // In btnoff(-2), -1 stands for every button, but other negative numbers fall outside the table.
  for (const char* line : {"btn(5, 2, 1, 1)", "btnon(3)", "btnoff(-2)", "btnreset(9)"}) {
    SCOPED_TRACE(line);
    ExpectBoxes(1);
    const ScriptTrace t = RunLines(std::string("btn(2)\n") + line);
    ASSERT_EQ(t.boxes.size(), 1u);
    EXPECT_NE(t.boxes[0].text.find("ボタン番号指定が間違っています。"), std::string::npos);
  }
  ExpectBoxes(1);
  EXPECT_EQ(RunLines("btnreset(\"a\")").boxes.at(0).text, "btnresetコマンドに不正な値が渡されました。");
  // A table a saved game could not bring back is refused, and the old one stays.
  ExpectBoxes(1);
  EXPECT_EQ(RunLines("btn(4097)").boxes.at(0).text, "btn 数指定が大きすぎます。ボタンは 4096 個までです。");
  // Still the 2 buttons of the last btn(2) run in the loop above.
  EXPECT_EQ(g_nButtonCount, 2);
}

TEST_F(ButtonCommandsTest, OnShowsOnlyButtonsWithPicturesAndOffHidesThem) {
  // btnreset(1) leaves button 1 without a picture, so btnon(-1) shows button 0 only.
  RunLines("btn(2)\nbtnset(0, \"b0\", 100, 100)\nbtnreset(1)\nbtnon(-1)");
  EXPECT_EQ(g_ppButton[0]->m_nCel, 0);
  EXPECT_EQ(g_ppButton[1]->m_nCel, kButtonHidden);
  RunLines("btnoff(0)");
  EXPECT_EQ(g_ppButton[0]->m_nCel, kButtonHidden);
  // btnoff also drops the picture's name.
  EXPECT_EQ(g_ppButton[0]->m_szName[0], '\0');
}

TEST_F(ButtonCommandsTest, PreallocationAndPlacesForOneOrEvery) {
  // With 2 as the second argument the two numbers are a place, for every button with -1 or for
  // one; with 1 they are a size, so btn(0, 1, 8, 4) leaves button 0's place and reserves 8 x 4
  // pixels of 4 bytes, 128 bytes.
  RunLines("btn(2)\nbtn(-1, 2, 30, 40)\nbtn(1, 2, 50, 60)\nbtn(0, 1, 8, 4)\nbtn(1, 1, 100000, 100000)");
  EXPECT_EQ(g_ppButton[0]->m_nX, 30);
  EXPECT_EQ(g_ppButton[1]->m_nX, 50);
  EXPECT_EQ(g_ppButton[1]->m_nY, 60);
  EXPECT_EQ(g_ppButton[0]->m_nPixelBytes, 8u * 4 * 4);
  EXPECT_EQ(g_ppButton[1]->m_nPixelBytes, 1u) << "a size no picture has allocates nothing";
}

}  // namespace
