// Choices drawn grey with the highlighted one in the text colour, and the
// highlight moved from one box to another.
#include <gtest/gtest.h>

#include "scenario/message/choice.h"
#include "tests/scenario/window_draw_fixture.h"

namespace {

// kGrey colours every choice not highlighted. kFront and kScene fill the front and scene screens,
// so any area restored from the scene reads kScene.
constexpr COLORREF kGrey = 0xC0C0C0;
constexpr uint32_t kFront = 0x111111, kScene = 0x222222, kFrame = 0x445566;

class ChoiceDrawTest : public WindowDrawTest {
 protected:
  // Three two-character choices, one kStep apart from the window origin and 20 advances wide, with
  // no highlight, under the PND_SLCT wait.
  void SetUp() override {
    WindowDrawTest::SetUp();
    g_nPending = PND_SLCT;
    const char8_t* texts[] = {u8"あい", u8"うえ", u8"おか"};
    for (int i = 0; i < 3; ++i) {
      CChoice& c = *g_apChoice[i];
      c.x = kOriginX;
      c.y = static_cast<int16_t>(kOriginY + kStep * i);
      c.w = kAdvance * 20;
      c.h = kStep;
      std::snprintf(c.szText, sizeof c.szText, "%s", S(texts[i]).c_str());
    }
    g_nChoiceCount = 3;
    g_nChoiceHover = -1;
    Fill(g_pVsFront, kFront);
    Fill(g_pVsScene, kScene);
  }
  void TearDown() override {
    g_nChoiceHover = -1;
    WindowDrawTest::TearDown();
  }
  // The glyphs expected for choice i in the given colour, each row one kStep lower.
  static std::vector<DrawnGlyph> ChoiceRow(int i, COLORREF colour) {
    const char8_t* texts[] = {u8"あい", u8"うえ", u8"おか"};
    return Row(texts[i], kLeft, kTop + kStep * i, colour);
  }
};

TEST_F(ChoiceDrawTest, GreyWithTheHighlightedOneInTheTextColour) {
  // Hover -1 draws all three grey; otherwise only that row uses kText. g_crText must return to
  // kText, and m_nLine counts the three rows.
  for (int hover : {-1, 0, 1, 2}) {
    SCOPED_TRACE(hover);
    g_nChoiceHover = hover;
    m_Log.clear();
    DrawChoices(&m_Window, 0);
    std::vector<std::vector<DrawnGlyph>> rows;
    for (int i = 0; i < 3; ++i) rows.push_back(ChoiceRow(i, i == hover ? kText : kGrey));
    EXPECT_EQ(m_Log, Join(rows));
    EXPECT_EQ(g_crText, kText) << "the text colour is put back";
    EXPECT_EQ(m_Window.m_nLine, 3);
  }
}

TEST_F(ChoiceDrawTest, HiddenWindowIsShownFirst) {
  // A hidden window is shown first, its area restored from the scene.
  m_Window.m_nShown = 0;
  DrawChoices(&m_Window, 0);
  EXPECT_EQ(m_Window.m_nShown, 1);
  EXPECT_EQ(PixelAt(g_pVsFront, kX, kY), kScene);
}

// Only the two boxes change: restored from the scene with the frame's part
// under them, their text drawn again.
TEST_F(ChoiceDrawTest, HighlightMovesBetweenTwoBoxes) {
  // A frame covering the top half of box 1's row.
  MakeStill(&m_Window.m_Frame, "frame", 24, 0, kOriginY + kStep, kW, kStep / 2, {kFrame});
  Fill(g_pVsFront, kFront);
  Picture expected = Snapshot(g_pVsFront);
  expected.Paint(kLeft, kTop, kAdvance * 20, kStep, kScene);
  expected.Paint(kLeft, kTop + 2 * kStep, kAdvance * 20, kStep, kScene);
  RECT out{};
  // Moving 0 to 2 restores boxes 0 and 2 from the scene, redraws 0 grey and then 2 highlighted,
  // and returns box 2's rectangle in out.
  HighlightChoice(&m_Window, 0, 2, &out);
  EXPECT_EQ(Differences(g_pVsFront, expected), "");
  EXPECT_EQ(m_Log, Join({ChoiceRow(0, kGrey), ChoiceRow(2, kText)}));
  EXPECT_EQ(g_nChoiceHover, 2);
  EXPECT_EQ(out.left, kLeft);
  EXPECT_EQ(out.top, kTop + 2 * kStep);
  EXPECT_EQ(out.right, kLeft + kAdvance * 20);
  EXPECT_EQ(out.bottom, kTop + 3 * kStep);

  // Box 1 lies on the frame: the frame's part comes back under its text.
  m_Log.clear();
  // Boxes 2 and 1 are restored from the scene; box 1's top half gets the frame colour back.
  expected.Paint(kLeft, kTop + kStep, kAdvance * 20, kStep, kScene);
  expected.Paint(kLeft, kTop + kStep, kAdvance * 20, kStep / 2, kFrame);
  expected.Paint(kLeft, kTop + 2 * kStep, kAdvance * 20, kStep, kScene);
  HighlightChoice(&m_Window, 2, 1, &out);
  EXPECT_EQ(Differences(g_pVsFront, expected), "");
  EXPECT_EQ(m_Log, Join({ChoiceRow(2, kGrey), ChoiceRow(1, kText)}));
}

TEST_F(ChoiceDrawTest, HighlightOfNoneOrBeyondTheChoices) {
  struct Case {
    int from, to;
    int drawn;  // rows drawn
    int hover;
  } cases[] = {{-1, -1, 0, -1}, {-1, 1, 1, 1}, {1, -1, 1, -1}, {5, 3, 0, -1}, {-7, 0, 1, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.from << " -> " << c.to);
    m_Log.clear();
    RECT out{1, 2, 3, 4};
    HighlightChoice(&m_Window, c.from, c.to, &out);
    EXPECT_EQ(m_Log.size(), size_t(2 * c.drawn));
    EXPECT_EQ(g_nChoiceHover, c.hover);
    if (c.hover < 0) {
      EXPECT_EQ(out.right - out.left, 0);
    }
  }
}

}  // namespace
