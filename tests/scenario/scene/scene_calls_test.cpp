// The message system's side of the effect runners, driven through the 30 Hz
// tick's effect step: the wait released at an effect's end, the page clear,
// the end of the load cross-fade, the restart of a whole-page text and the
// typed text drawn again before the typewriter's end step.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "graphics/effects/effect_queue.h"
#include "graphics/effects/frame_effects.h"
#include "graphics/scene/scene_state.h"
#include "graphics/screen/virtual_screen.h"
#include "scenario/message/choice.h"
#include "scenario/window/message_window.h"
#include "scenario/message/msg_system.h"
#include "scenario/message/pending.h"
#include "scenario/script/script_context.h"
#include "scenario/saved/settings.h"
#include "scenario/text/text_buffer.h"
#include "scenario/text/text_colours.h"
#include "scenario/text/typewriter.h"
#include "scenario/message/text_mode.h"
#include "tests/support/script_harness.h"

namespace {

class SceneCallsTest : public ScriptHarness {
 protected:
  void SetUp() override {
    ScriptHarness::SetUp();
    VsCreateAll(nullptr);
    ASSERT_NE(g_pVsFront, nullptr);
    ClearEffectQueue();
  }
  void TearDown() override {
    ClearEffectQueue();
    VsReleaseAll();
    g_bFrameDue = 0;
    g_nTextSpeed = 0;
    g_nChoiceCount = 0;
    g_nChoiceHover = -1;
    m_Core.m_nRasterPhase = 0;
    ScriptHarness::TearDown();
  }
  // A page in the window: cursor, counters, log line and typed text moved on.
  void FillPage() {
    m_Window.m_nOriginX = 12;
    m_Window.m_nOriginY = 34;
    m_Window.m_nCursorX = 300;
    m_Window.m_nCursorY = 200;
    m_Window.m_nColumn = 5;
    m_Window.m_nLine = 2;
    std::strcpy(g_pLogLine, "page\\n");
    g_ScriptRoot.m_pTextStart = g_pTextBuf + 4;
    g_ScriptRoot.m_pRead = g_pTextBuf + 10;
  }
};

// The end of an effect lets the script go on and shows the picture for one
// pass; the backlog view keeps its wait, and saving is back in text mode 0.
TEST_F(SceneCallsTest, AnEffectsEndReleasesTheWait) {
  struct Case {
    uint32_t pending;
    int textMode;
    uint32_t after;
    int saveLoad;
  } cases[] = {
      {PND_EFFECT, 0, 0, 1},
      {PND_BACKLOG, 0, PND_BACKLOG, 1},
      {PND_EFFECT, 1, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.pending << " mode " << c.textMode);
    g_nPending = c.pending;
    g_nTextMode = c.textMode;
    m_Core.m_bSaveEnabled = m_Core.m_bLoadEnabled = 0;
    g_bFrameDue = 1;
    SetEffect(5);
    EXPECT_EQ(RunFrameEffects(), 1);
    EXPECT_EQ(g_nPending, c.after);
    EXPECT_EQ(m_Core.m_bSaveEnabled, c.saveLoad);
    EXPECT_EQ(m_Core.m_bLoadEnabled, c.saveLoad);
    EXPECT_EQ(g_bFrameDue, 0);
  }
}

// The clear ends the page's own wait and no other: behind a chosen
// choice the script runs on before the clear's tick, into another choice, a
// timed wait or a transition.
TEST_F(SceneCallsTest, PageClearEmptiesTheWindowAndReleasesOnlyThePagesWait) {
  struct Case {
    int32_t code;
    uint32_t pending, after;
    int redrawPending, redrawAfter;
  } cases[] = {
      {1, PND_FPROMPT, 0, 1, 0},           // a full redraw first, then the window
      {1, PND_BACKLOG, PND_BACKLOG, 0, 0},
      {2, PND_FPROMPT, 0, 1, 0},           // shown, after the scene's redraw
      {2, PND_SLCT, PND_SLCT, 0, 0},
      {2, PND_TIMEWAIT, PND_TIMEWAIT, 0, 0},
      {1, PND_EFFECT, PND_EFFECT, 0, 0},
      {1, PND_MSG, 0, 0, 0},               // the typing a skipped page end left
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.code << " " << c.pending);
    FillPage();
    m_Window.m_nShown = 1;
    m_Core.m_bRedrawPending = c.redrawPending;
    m_Core.m_bSaveEnabled = 0;
    g_nPending = c.pending;
    g_bFrameDue = 1;
    SetEffect(c.code, 0);
    g_EffectQueue[1].nCode = 68;
    EXPECT_EQ(RunFrameEffects(), 0) << "the window was put on the window directly";
    EXPECT_EQ(g_EffectQueue[0].nCode, 68);
    EXPECT_EQ(m_Window.m_nCursorX, 12);
    EXPECT_EQ(m_Window.m_nCursorY, 34);
    EXPECT_EQ(m_Window.m_nColumn, 0);
    EXPECT_EQ(m_Window.m_nLine, 0);
    EXPECT_STREQ(g_pLogLine, "");
    EXPECT_EQ(g_ScriptRoot.m_pTextStart, g_pTextBuf);
    EXPECT_EQ(g_ScriptRoot.m_pRead, g_pTextBuf);
    EXPECT_EQ(g_bFrameDue, 0);
    EXPECT_EQ(g_nPending, c.after);
    EXPECT_EQ(m_Core.m_bRedrawPending, c.redrawAfter);
    EXPECT_EQ(m_Core.m_bSaveEnabled, 0) << "a page clear does not enable saving";
  }
}

TEST_F(SceneCallsTest, PageClearWithoutAWindowStillEnds) {
  g_nCurMsgWnd = 5;
  g_nPending = PND_FPROMPT;
  SetEffect(1, 5);
  RunFrameEffects();
  EXPECT_EQ(g_EffectQueue[0].nCode, 0);
  EXPECT_EQ(g_nPending, 0u);
}

// After a load: the saved wait comes back; a choice is shown again in grey
// with the text colour restored, anything else resumes typing.
TEST_F(SceneCallsTest, LoadFadeRestoresTheSavedWait) {
  CChoice first{};
  first.x = 40;
  first.y = 50;
  std::strcpy(first.szText, "a");
  struct Case {
    uint32_t saved;
    int noPromptEnd;
    const char* log;
    uint8_t shownBefore, shownAfter;
    int32_t slot0;
  } cases[] = {
      {PND_SLCT, 1, "", 2, 1, 0},
      {PND_PROMPT, 0, "text\\p", 2, 1, kEffectTypewriter},
      {0, 1, "", 2, 2, kEffectTypewriter},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.saved);
    g_nPending = PND_EFFECT;
    g_bNoPromptEnd = 1 - c.noPromptEnd;
    g_crText = 0x123456;
    g_nChoiceHover = 2;
    g_nChoiceCount = 1;
    *g_apChoice[0] = first;
    std::strcpy(g_pLogLine, c.log);
    m_Window.m_nShown = c.shownBefore;
    g_bFrameDue = 1;
    SetEffect(80, 9, 9, 9, 9, 1000, 0, static_cast<int32_t>(c.saved), c.noPromptEnd);
    EXPECT_EQ(RunFrameEffects(), 1);
    EXPECT_EQ(g_nPending, c.saved);
    EXPECT_EQ(g_bNoPromptEnd, c.noPromptEnd);
    EXPECT_EQ(m_Window.m_nShown, c.shownAfter);
    EXPECT_EQ(g_crText, 0x123456u);
    EXPECT_EQ(g_EffectQueue[0].nCode, c.slot0);
    for (int32_t p : g_EffectQueue[0].p) EXPECT_EQ(p, 0);
    if (c.saved == PND_SLCT) {
      EXPECT_EQ(g_nChoiceHover, -1);
      EXPECT_EQ(m_Window.m_nCursorX, 40 + m_Window.m_nCharGap + g_nFontWidth) << "the choice was drawn at its place";
    }
    EXPECT_EQ(g_bFrameDue, 0);
  }
}

// With the whole page at once, a redraw that finds the page still empty
// while the typewriter stands inside a line shows the window empty again and
// resumes the text, unless skipping.
TEST_F(SceneCallsTest, WholePageTextIsRestartedByTheRedraw) {
  struct Case {
    const char* what;
    int speed, skip;
    const char* text;
    const char* log;
    int typed;  // bytes typed of the line
    bool restarted, resumed;
  } cases[] = {
      {"restarted", 3, 1, "\x82\xA0\x82\xA2", "", 0, true, true},
      {"before an escape", 3, 1, "\\n", "", 0, true, true},
      {"before an icon", 3, 1, "@0", "", 0, true, true},
      {"skipping: not resumed", 3, 8, "\x82\xA0", "", 0, true, false},
      {"other speeds", 2, 1, "\x82\xA0", "", 0, false, false},
      {"text left of one byte", 3, 1, "ab", "", 0, false, false},
      {"at the end", 3, 1, "", "", 0, false, false},
      {"something on the page", 3, 1, "\x82\xA0", "x", 0, false, false},
      {"something typed", 3, 1, "\x82\xA0\x82\xA0", "", 2, false, false},
  };
  m_Core.m_nRasterPhase = 1;  // something moves: the redraw runs
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::memset(g_pTextBuf, 0, 64);
    std::memcpy(g_pTextBuf + c.typed, c.text, std::strlen(c.text));
    std::memset(g_pTextBuf, 'x', c.typed);
    g_ScriptRoot.m_pTextStart = g_pTextBuf;
    g_ScriptRoot.m_pRead = g_pTextBuf + c.typed;
    std::strcpy(g_pLogLine, c.log);
    g_nTextSpeed = c.speed;
    g_nSkipState = c.skip;
    g_nPending = PND_MSG;
    m_Window.m_nShown = 1;
    m_Window.m_nOriginX = 7;
    m_Window.m_nCursorX = 99;
    g_bFrameDue = 0;
    SetEffect(kEffectTypewriter);
    EXPECT_EQ(RunFrameEffects(), 1);
    // Restarted, the window is shown empty at its origin; otherwise the page
    // so far is drawn again from the origin.
    if (c.restarted) EXPECT_EQ(m_Window.m_nCursorX, 7);
    else EXPECT_NE(m_Window.m_nCursorX, 99);
    EXPECT_EQ(g_nPending, c.resumed ? uint32_t{PND_PROMPT} : uint32_t{PND_MSG}) << "resumed, the whole page is typed at once";
  }
  g_nSkipState = 1;
}

// A redraw after the last glyph of a line and before the typewriter's end
// step draws the typed text again: the cursor stays after it, and so does
// the line prompt that the end step puts at the cursor.
TEST_F(SceneCallsTest, ARedrawBeforeTheEndKeepsThePromptAfterTheText) {
  struct Case {
    const char* what;
    const char* text;
    const char* log;  // logged at a line prompt clicked before
    size_t start;     // what the log holds of the text
    uint32_t pending;
  } cases[] = {
      {"a whole line", "\x82\xA0\x82\xA2", "", 0, PND_MSG},
      {"after a line prompt", "\x82\xA0\\p\x82\xA2", "\x82\xA0\\p", 4, 0},
  };
  m_Core.m_nRasterPhase = 1;  // something moves: the redraw runs
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::memset(g_pTextBuf, 0, 64);
    std::strcpy(g_pTextBuf, c.text);
    std::strcpy(g_pLogLine, c.log);
    g_ScriptRoot.m_pTextStart = g_pTextBuf + c.start;
    g_ScriptRoot.m_pRead = g_pTextBuf + std::strlen(c.text);  // every glyph typed
    g_nTextSpeed = 0;
    g_nSkipState = 1;
    g_nPending = c.pending;
    m_Window.m_nShown = 1;
    m_Window.m_nOriginX = m_Window.m_nCursorX = 7;
    m_Window.m_nCharGap = 2;
    g_nFontWidth = 20;
    const int afterText = 7 + 2 * (2 + 20);
    std::strcpy(m_Window.m_PpIcon.m_szName, "pp");
    SetEffect(kEffectTypewriter);
    EXPECT_EQ(RunFrameEffects(), 1);
    EXPECT_EQ(m_Window.m_nCursorX, afterText);
    g_dwLastGlyphTime = Platform().Now() - 1000;
    TypeMessageText();
    EXPECT_EQ(g_nPending, uint32_t{PND_PROMPT});
    EXPECT_EQ(m_Window.m_PpIcon.m_nX, afterText);
    ClearEffectQueue();
  }
  g_nSkipState = 1;
  g_nFontWidth = 0;
}

}  // namespace
