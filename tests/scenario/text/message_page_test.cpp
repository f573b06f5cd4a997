// The current page drawn again from its text: the speaker's name, the text,
// the choices, and the page after a cut.
#include <gtest/gtest.h>

#include <cstring>

#include "graphics/effects/effect_queue.h"
#include "graphics/scene/scene_calls.h"
#include "scenario/message/choice.h"
#include "scenario/message/load_fade.h"
#include "tests/scenario/window_draw_fixture.h"

namespace {

constexpr uint32_t kScene = 0x222222;

class MessagePageTest : public WindowDrawTest {
 protected:
  void SetUp() override {
    WindowDrawTest::SetUp();
    Fill(g_pVsScene, kScene);
    Fill(g_pVsFront, 0);
  }
  void SetLogLine(const char8_t* utf8) { std::strcpy(g_pLogLine, S(utf8).c_str()); }
  void AddFrame() { MakeStill(&m_Window.m_Frame, "frame", 24, 0, 40, kW, kH - 40, {0x445566}); }
};

TEST_F(MessagePageTest, NameInlineThenTheTextOnTheNextLine) {
  m_Window.m_nCursorX = 300;  // anywhere: the page starts at the origin
  m_Window.m_nLine = 2;
  DrawMessagePage(S(u8"[ナ]あい\\nう").c_str(), 0);
  EXPECT_EQ(m_Log, Join({Row(u8"【ナ】", kLeft, kTop, kText), Row(u8"あい", kLeft, kTop + kStep, kText),
                         Row(u8"う", kLeft, kTop + 2 * kStep, kText)}));
  EXPECT_EQ(PixelAt(g_pVsFront, kX, kY), kScene) << "the window was drawn first";
}

TEST_F(MessagePageTest, NameOnThePlateKeepsTheTextOnTheFirstLine) {
  AddFrame();
  SetLogLine(u8"[ナ]あい");
  DrawMessagePage(nullptr, 0);
  const int plateX = kX + 128 - 11 + 45, plateY = kY + 12 + 22 - 10;
  EXPECT_EQ(m_Log, Join({Row(u8"ナ", plateX, plateY, kText), Row(u8"あい", kLeft, kTop, kText)}));
}

TEST_F(MessagePageTest, FullLastLineWrapsForTheTextToCome) {
  m_Window.m_nCharsPerLine = 2;
  DrawMessagePage(S(u8"あい").c_str(), 0);
  EXPECT_EQ(m_Window.m_nColumn, 0);
  EXPECT_EQ(m_Window.m_nLine, 1);
  EXPECT_EQ(m_Window.m_nCursorX, kOriginX);
  EXPECT_EQ(m_Window.m_nCursorY, kOriginY + kStep);
}

TEST_F(MessagePageTest, ChoicesWhileOneIsAwaited) {
  std::snprintf(g_apChoice[0]->szText, kChoiceTextSize, "%s", S(u8"え").c_str());
  g_apChoice[0]->x = kOriginX;
  g_apChoice[0]->y = kOriginY + kStep;
  g_nChoiceCount = 1;
  g_nChoiceHover = -1;
  struct Case {
    uint32_t pending, saved;
    bool choices;
  } cases[] = {{PND_SLCT, 0, true}, {PND_BACKLOG, PND_SLCT, true}, {PND_PROMPT, 0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pending);
    g_nPending = c.pending;
    g_nPendingSaved = c.saved;
    m_Log.clear();
    DrawMessagePage(S(u8"あ").c_str(), 0);
    std::vector<DrawnGlyph> expected = Row(u8"あ", kLeft, kTop, kText);
    if (c.choices) expected.push_back({Code(u8"え"), kLeft, kTop + kStep, 0xC0C0C0});
    EXPECT_EQ(m_Log, expected);
  }
}

// The scene's cut redraws the page through the calls the message system filled in.
TEST_F(MessagePageTest, CutRedrawsTheLogLine) {
  SetLogLine(u8"あ");
  SceneRedrawMessagePage();
  EXPECT_EQ(m_Log, Row(u8"あ", kLeft, kTop, kText));
}

// The end of the cross-fade after a load shows the page with its text again
// and lets the typewriter go on; without a current window nothing is drawn.
TEST_F(MessagePageTest, TheLoadFadeShowsThePageAgain) {
  SetLogLine(u8"あい");
  struct Case {
    int current;
    uint32_t pending;
  } cases[] = {{0, PND_PROMPT}, {-1, PND_PROMPT}, {-1, PND_SLCT}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.current << " " << c.pending);
    g_nCurMsgWnd = c.current;
    m_Window.m_nShown = 2;
    m_Log.clear();
    g_EffectQueue[0] = EffectSlot{};
    FinishLoadFade(static_cast<int32_t>(c.pending), 1);
    EXPECT_EQ(m_Log, c.current == 0 ? Row(u8"あい", kLeft, kTop, kText) : std::vector<DrawnGlyph>{});
    EXPECT_EQ(m_Window.m_nShown, c.current == 0 ? 1 : 2);
    EXPECT_EQ(g_nPending, c.pending);
    EXPECT_EQ(g_bNoPromptEnd, 1);
    EXPECT_EQ(g_EffectQueue[0].nCode, c.pending == PND_SLCT ? 0 : kEffectTypewriter);
  }
  g_nCurMsgWnd = 0;
  g_bNoPromptEnd = 0;
}

// A name whose bracket never closes ends with the text.
TEST_F(MessagePageTest, UnclosedNameEndsWithTheText) {
  char text[16] = {};
  const std::string name = "[" + S(u8"ナ");
  std::memcpy(text, name.data(), name.size());
  text[name.size() + 1] = ']';  // stale text after the terminator
  DrawMessagePage(text, 0);
  EXPECT_EQ(m_Log, Row(u8"【ナ】", kLeft, kTop, kText));
}

}  // namespace
