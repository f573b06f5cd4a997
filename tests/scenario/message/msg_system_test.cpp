/*
 * Drives the message system's frame procedure through the script harness. Each test sets the
 * global wait state (g_nPending, skip state, auto mode, timers, effect slots), calls Tick,
 * FrameUpdate or a reset, then checks which globals were cleared and whether the script stepped.
 * The ten-line script of plain assignments makes any step visible as a change of
 * g_ScriptRoot.m_nLine. The platform clock is moved by hand, also across the 32-bit wrap.
 * ResetWords runs in both SetUp and TearDown, and virtual screens are released only when
 * MakeScreens made them.
 */
#include "scenario/message/msg_system.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "frame/app_frame.h"
#include "graphics/effects/effect_queue.h"
#include "graphics/scene/sprite.h"
#include "graphics/screen/virtual_screen.h"
#include "scenario/scene/gauge.h"
#include "scenario/script/interpreter.h"
#include "scenario/window/message_window.h"
#include "scenario/script/script_context.h"
#include "scenario/saved/settings.h"
#include "scenario/text/text_buffer.h"
#include "scenario/message/text_mode.h"
#include "sound/sound.h"
#include "tests/support/script_harness.h"

namespace {

// One frame's interval: TickUntilStep advances the clock by this much between frames, so every
// reported time is a multiple of 33 ms from the start.
constexpr uint32_t kTickMs = 33;

class MsgSystemTest : public ScriptHarness {
 protected:
  void SetUp() override {
    ScriptHarness::SetUp();
    ResetWords();
    // Ten lines that do nothing: a step of the script moves the line number.
    WriteScript("main", "::START\n%x=1\n%x=2\n%x=3\n%x=4\n%x=5\n%x=6\n%x=7\n%x=8\n%x=9\n");
    DefInt("x", 0);
    ASSERT_EQ(Load("main"), 1);
  }
  void TearDown() override {
    ResetWords();
    // Released only for tests that called MakeScreens, which sets the flag.
    if (m_bScreens) VsReleaseAll();
    ScriptHarness::TearDown();
  }
  static void ResetWords() {
    g_bAutoMode = g_bAutoNoWait = 0;
    g_dwAutoDeadline = 0;
    g_dwWaitStart = g_dwWaitTime = 0;
    g_dwPromptAnimStart = 0;
    g_bFrameDue = 0;
    g_nPendingSaved = 0;
    // The frame procedure starts as MsgSystemReset; the reset test shows that calling it installs
    // MsgFrameTick for the following frame.
    g_pfnFrameProc = MsgSystemReset;
    // An empty voice name is what the auto-mode tests treat as no voice playing.
    g_Sound.m_aChannel[kChannelVoice].m_szName[0] = '\0';
    g_ppSprite = nullptr;
    g_nSpriteCount = 0;
    g_ppButton = nullptr;
    g_nButtonCount = 0;
    g_ppGauge = nullptr;
    g_nGaugeCount = 0;
    // WaitFramesEndsWhenTheWindowGoes sets this to 4 to end a pump, so a leftover 4 would cut
    // later waits short.
    AppFrame().m_nState = 0;
  }
  void MakeScreens() {
    VsCreateAll(nullptr);
    m_bScreens = true;
    ASSERT_NE(g_pVsFront, nullptr);
  }
  uint32_t Now() { return Platform().Now(); }
  void SetVoice(const char* name) {
    std::strncpy(g_Sound.m_aChannel[kChannelVoice].m_szName, name, sizeof g_Sound.m_aChannel[0].m_szName - 1);
  }
  // One due frame at the current time; true when it stepped the script.
  bool Tick() {
    // Only a step of the script moves the line, since every script line is a plain assignment.
    const int line = g_ScriptRoot.m_nLine;
    MsgFrameTick();
    return g_ScriptRoot.m_nLine != line;
  }
  // Due frames every 33 ms up to `ms` from now; the time of the first frame
  // that stepped the script, or 0 when none did.
  uint32_t TickUntilStep(uint32_t ms) {
    const uint32_t start = Now();
    // The unsigned difference stays right when Now wraps past 0xFFFFFFFF; the bound is inclusive,
    // so with ms 2000 frames run at 0, 33, … 1980, which is 61 frames.
    while (Now() - start <= ms) {
      if (Tick()) return Now();
      Platform().Advance(kTickMs);
    }
    return 0;
  }
  bool m_bScreens = false;
};

// Skip states 4 and 8 resume on the first frame with no time passed; 0, 1 and 2 wait the full 1000
// ms. At 999 ms the frame still waits and clears g_bFrameDue; one more ms and the next Tick
// resumes and sets it again.
TEST_F(MsgSystemTest, TimedWaitEndsAtItsTimeOrAtOnceWhileSkipping) {
  struct Case {
    int skip;
    uint32_t resumeAfter;  // ms from the wait's start to the frame that resumes
  } cases[] = {
      {0, 1000}, {1, 1000}, {2, 1000}, {4, 0}, {8, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.skip);
    g_nSkipState = c.skip;
    g_nPending = PND_TIMEWAIT;
    g_dwWaitStart = Now();
    g_dwWaitTime = 1000;
    const uint32_t start = Now();
    if (c.resumeAfter) {
      Platform().Advance(999);
      g_bFrameDue = 1;
      EXPECT_FALSE(Tick());
      EXPECT_EQ(g_nPending, PND_TIMEWAIT);
      EXPECT_EQ(g_bFrameDue, 0) << "a waiting frame makes the next pass idle";
      Platform().Advance(1);
    }
    EXPECT_TRUE(Tick());
    EXPECT_EQ(Now() - start, c.resumeAfter);
    EXPECT_EQ(g_nPending, 0u);
    EXPECT_EQ(g_dwWaitStart, 0u);
    EXPECT_EQ(g_dwWaitTime, 0u);
    EXPECT_EQ(g_bFrameDue, 1);
  }
}

TEST_F(MsgSystemTest, TimedWaitSurvivesTheClockWrap) {
  // The clock starts 256 ms before it wraps, so the 1000 ms wait ends 744 ms after the wrap.
  Platform().SetNow(0xFFFFFF00u);
  g_nPending = PND_TIMEWAIT;
  g_dwWaitStart = Now();
  g_dwWaitTime = 1000;
  // Frames fall every 33 ms from the start; 30 × 33 = 990 is short, so the first at or past 1000
  // is 31 × 33 = 1023.
  EXPECT_EQ(TickUntilStep(2000) - 0xFFFFFF00u, 1023u) << "first 33 ms frame at or after 1000 ms";
}

// With a voice name set, 10 seconds of frames pass a deadline only 100 ms away without advancing;
// clearing the name lets the next frame advance and zero the deadline. The line and the page
// prompt behave alike.
TEST_F(MsgSystemTest, AutoModeWaitsForTheVoiceWhateverTheDeadline) {
  g_bAutoMode = 1;
  for (uint32_t pending : {PND_PROMPT, PND_FPROMPT}) {
    SCOPED_TRACE(pending);
    g_nPending = pending;
    g_dwAutoDeadline = Now() + 100;
    SetVoice("v001");
    EXPECT_EQ(TickUntilStep(10000), 0u);
    EXPECT_NE(g_dwAutoDeadline, 0u) << "never advanced while the voice played";
    g_Sound.m_aChannel[kChannelVoice].m_szName[0] = '\0';
    Tick();
    EXPECT_EQ(g_dwAutoDeadline, 0u);
  }
}

// Even with the no-wait auto mode, waits other than the two prompts keep their deadline and their
// g_nPending.
TEST_F(MsgSystemTest, AutoModeAdvancesOnlyAtAPrompt) {
  g_bAutoMode = 1;
  g_bAutoNoWait = 1;
  for (uint32_t pending : {PND_MSG, PND_SLCT, PND_PAUSE, PND_BACKLOG, PND_EFFECT}) {
    SCOPED_TRACE(pending);
    g_nPending = pending;
    g_dwAutoDeadline = 5;
    Tick();
    EXPECT_EQ(g_dwAutoDeadline, 5u);
    EXPECT_EQ(g_nPending, pending);
  }
}

TEST_F(MsgSystemTest, AutoNoWaitAdvancesOnTheFirstFrameAfterTheVoice) {
  g_bAutoMode = 1;
  g_bAutoNoWait = 1;
  g_nPending = PND_PROMPT;
  // Ten minutes ahead; the 20 frames below cover only 660 ms, so only the end of the voice can
  // release the prompt.
  const uint32_t farDeadline = Now() + 600000;
  g_dwAutoDeadline = farDeadline;
  SetVoice("v002");
  for (int i = 0; i < 20; ++i) {
    Tick();
    Platform().Advance(kTickMs);
  }
  EXPECT_EQ(g_dwAutoDeadline, farDeadline);
  g_Sound.m_aChannel[kChannelVoice].m_szName[0] = '\0';
  Tick();
  EXPECT_EQ(g_dwAutoDeadline, 0u) << "the deadline does not hold back the no-wait mode";
}

TEST_F(MsgSystemTest, AutoDeadlineAcrossTheClockWrap) {
  struct Case {
    uint32_t start;
    uint32_t deadline;
    uint32_t firesAfter;  // ms from start to the first 33 ms frame past the deadline
  } cases[] = {
      {0xFFFFFF00u, 0x00000100u, 528},  // 512 ms ahead, beyond the wrap: not at once
      {0x00000010u, 0xFFFFFFF0u, 0},    // just behind, before the wrap: not stalled
      {0xFFFFFFF0u, 0xFFFFFFF8u, 33},
      {0x7FFFFFF0u, 0x80000010u, 33},   // the sign bit changes on the way
  };
  g_bAutoMode = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.start << " " << c.deadline);
    Platform().SetNow(c.start);
    g_nPending = PND_PROMPT;
    g_dwAutoDeadline = c.deadline;
    // The 0x1000 ms bound ends a case whose deadline never fires instead of looping on; the clock
    // moves only while the deadline is still set, so Now − start is the time of the frame that
    // fired.
    while (g_dwAutoDeadline != 0 && Now() - c.start < 0x1000) {
      Tick();
      if (g_dwAutoDeadline) Platform().Advance(kTickMs);
    }
    EXPECT_EQ(g_dwAutoDeadline, 0u);
    EXPECT_EQ(Now() - c.start, c.firesAfter);
  }
}

// While skipping (4 or 8) a page clear in slot 0, code 1 or 2, finishes at once: slot 1's 68 moves
// up, the window cursor returns to its origin, column and line go to 0, and the log line and text
// start are emptied. The script steps only when the wait is a page prompt or none; at a choice or
// an open backlog the wait stays and the frame ends idle.
TEST_F(MsgSystemTest, SkippedPageClearFinishesAndKeepsAnOpenBacklog) {
  struct Case {
    int skip;
    int32_t code;
    uint32_t pending;
    bool cleared;      // the page clear ran
    uint32_t after;    // g_nPending after the frame
    bool stepped;
  } cases[] = {
      {8, 1, PND_FPROMPT, true, 0, true},
      {4, 2, 0, true, 0, true},
      {8, 2, PND_SLCT, true, PND_SLCT, false},         // a choice the script has entered since
      {8, 1, PND_BACKLOG, true, PND_BACKLOG, false},
      {1, 1, PND_FPROMPT, false, PND_FPROMPT, false},  // not skipping: the player clears it
      {8, 6, PND_EFFECT, false, PND_EFFECT, false},    // another effect runs
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.skip << " " << c.code << " " << c.pending);
    m_Window.m_nOriginX = 12;
    m_Window.m_nOriginY = 34;
    m_Window.m_nCursorX = 300;
    m_Window.m_nCursorY = 200;
    m_Window.m_nColumn = 5;
    m_Window.m_nLine = 2;
    std::strcpy(g_pLogLine, "page");
    g_ScriptRoot.m_pRead = g_ScriptRoot.m_pTextStart = g_pTextBuf + 10;
    g_nSkipState = c.skip;
    SetEffect(c.code);
    g_EffectQueue[1].nCode = 68;  // a queued motion moves up
    g_nPending = c.pending;
    const bool stepped = Tick();
    EXPECT_EQ(g_nPending, c.after);
    EXPECT_EQ(stepped, c.stepped);
    if (c.cleared) {
      EXPECT_EQ(g_EffectQueue[0].nCode, 68);
      EXPECT_EQ(g_EffectQueue[1].nCode, 0);
      EXPECT_EQ(m_Window.m_nCursorX, 12);
      EXPECT_EQ(m_Window.m_nCursorY, 34);
      EXPECT_EQ(m_Window.m_nColumn, 0);
      EXPECT_EQ(m_Window.m_nLine, 0);
      EXPECT_STREQ(g_pLogLine, "");
      EXPECT_EQ(g_ScriptRoot.m_pTextStart, g_pTextBuf);
      if (!c.stepped) {
        EXPECT_EQ(g_ScriptRoot.m_pRead, g_pTextBuf);
        EXPECT_EQ(g_bFrameDue, 0) << "the cleared page shows for one pass";
      }
    } else {
      EXPECT_EQ(g_EffectQueue[0].nCode, c.code);
      EXPECT_STREQ(g_pLogLine, "page");
      EXPECT_EQ(m_Window.m_nColumn, 5);
    }
  }
}

// Index 7 belongs to no registered window, yet the skipped page clear still empties slot 0 and
// lets the script step.
TEST_F(MsgSystemTest, SkippedPageClearWithoutAWindowStillReleases) {
  g_nCurMsgWnd = 7;  // e.g. from a damaged save
  g_nSkipState = 8;
  SetEffect(1, 7);
  g_nPending = PND_FPROMPT;
  EXPECT_TRUE(Tick());
  EXPECT_EQ(g_EffectQueue[0].nCode, 0);
}

TEST_F(MsgSystemTest, SystemResetClearsTheMessageSystemAndTheScene) {
  MakeScreens();
  for (VirtualScreen* s : {g_pVsBase, g_pVsScene, g_pVsClean, g_pVsFront})
    std::memset(s->m_pBits, 0x5A, kVsWidth * kVsHeight * 4);
  // Presenting the scene screen lets the test see the reset point presentation back at the front
  // screen.
  g_pVsPresent = g_pVsScene;
  CMsgWindow second{};
  second.m_nOriginX = 7;
  second.m_nCursorX = 90;
  second.m_nLine = 3;
  second.m_nShown = 1;
  CMsgWindow* windows[] = {&m_Window, &second};
  g_ppMsgWnd = windows;
  g_nMsgWndCount = 2;
  m_Window.m_nShown = 0;
  CSprite sprite{};
  std::strcpy(sprite.m_szName, "chara");
  sprite.m_nLastCel = 3;
  sprite.m_nX = 40;
  sprite.m_nY = -8;
  // The null entry counts toward g_nSpriteCount, so the reset must step past an empty slot.
  CSprite* sprites[] = {&sprite, nullptr};
  g_ppSprite = sprites;
  g_nSpriteCount = 2;
  CButton button{};
  std::strcpy(button.m_szName, "btn");
  std::strcpy(button.m_szCaption, "go");
  button.m_nCel = 1;
  CButton* buttons[] = {&button};
  g_ppButton = buttons;
  g_nButtonCount = 1;
  CGauge gauge{};
  gauge.m_bShown = 1;
  gauge.m_nValue = 9;
  CGauge* gauges[] = {&gauge};
  g_ppGauge = gauges;
  g_nGaugeCount = 1;
  SetEffect(75, 0);
  g_EffectQueue[0].work[0] = 3;
  g_nSkipState = 8;
  g_nPending = PND_MOVIE;
  g_nCmdCode = 12;
  g_nQuoteDepth = 2;
  g_nAutoChars = 40;
  std::strcpy(g_szVoiceName, "v003");
  // Both flags start at 0 so the reset's setting them to 1 is visible.
  m_Core.m_bSaveEnabled = m_Core.m_bLoadEnabled = 0;

  // Still MsgSystemReset, installed by ResetWords; it resets every effect slot, window, sprite,
  // button, gauge flag and screen, while effect work words and gauge values are kept.
  g_pfnFrameProc();

  for (const EffectSlot& slot : g_EffectQueue) {
    EXPECT_EQ(slot.nCode, 0);
    EXPECT_EQ(slot.p[0], 0);
  }
  EXPECT_EQ(g_EffectQueue[0].work[0], 3) << "the runners' words are theirs";
  for (CMsgWindow* w : windows) {
    EXPECT_EQ(w->m_nShown, 2);
    EXPECT_EQ(w->m_nColumn, 0);
    EXPECT_EQ(w->m_nLine, 0);
    EXPECT_EQ(w->m_nCursorX, w->m_nOriginX);
  }
  EXPECT_EQ(g_nSkipState, 1);
  EXPECT_EQ(g_nPending, 0u);
  EXPECT_EQ(g_nCmdCode, -1);
  EXPECT_EQ(g_nQuoteDepth, 0);
  EXPECT_EQ(g_nAutoChars, 0);
  EXPECT_EQ(g_szVoiceName[0], '\0');
  EXPECT_EQ(sprite.m_szName[0], '\0');
  EXPECT_EQ(sprite.m_nLastCel, 0);
  EXPECT_EQ(sprite.m_nX, 0);
  EXPECT_EQ(sprite.m_nY, 0);
  EXPECT_EQ(button.m_szName[0], '\0');
  EXPECT_EQ(button.m_szCaption[0], '\0');
  EXPECT_EQ(button.m_nCel, kButtonHidden);
  EXPECT_EQ(gauge.m_bShown, 0);
  EXPECT_EQ(gauge.m_nValue, 9);
  for (VirtualScreen* s : {g_pVsBase, g_pVsScene, g_pVsClean, g_pVsFront}) {
    EXPECT_EQ(s->m_pBits[0], 0);
    EXPECT_EQ(s->m_pBits[kVsWidth * kVsHeight * 4 - 2], 0);
  }
  EXPECT_EQ(g_pVsPresent, g_pVsFront);
  EXPECT_EQ(m_Core.m_bSaveEnabled, 1);
  EXPECT_EQ(m_Core.m_bLoadEnabled, 1);

  // Installed once: the next frame runs the script.
  EXPECT_EQ(g_pfnFrameProc, &MsgFrameTick);
  const int line = g_ScriptRoot.m_nLine;
  g_pfnFrameProc();
  // Exactly one more line: the installed MsgFrameTick stepped the script once.
  EXPECT_EQ(g_ScriptRoot.m_nLine, line + 1);
  // The local window table dies with this test, so the fixture's one-window table goes back in.
  g_ppMsgWnd = m_apWindow;
  g_nMsgWndCount = 1;
}

// Both resets enable saving and loading only in text mode 0; modes 1 to 3 leave the flags at 0.
TEST_F(MsgSystemTest, ResetsEnableSaveAndLoadOnlyInTextMode0) {
  struct Case {
    void (*reset)();
    int mode;
    int enabled;
  } cases[] = {
      {MsgSystemReset, 0, 1}, {MsgSystemReset, 1, 0}, {MsgSystemReset, 2, 0}, {MsgSystemReset, 3, 0},
      {MsgResetActiveWindow, 0, 1}, {MsgResetActiveWindow, 2, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    g_nTextMode = c.mode;
    m_Core.m_bSaveEnabled = m_Core.m_bLoadEnabled = 0;
    c.reset();
    EXPECT_EQ(m_Core.m_bSaveEnabled, c.enabled);
    EXPECT_EQ(m_Core.m_bLoadEnabled, c.enabled);
  }
  g_nTextMode = 0;
}

// Only the window at g_nCurMsgWnd (index 1 is m_Window here) is reset, together with the wait, the
// quote depth, the command code and effect slot 0; skipping, the other window and the sprites keep
// their values. Indexes 2, −1 and 1000 lie outside the two-entry table, so no window changes, but
// the rest is still cleared.
TEST_F(MsgSystemTest, ActiveWindowResetLeavesTheRestAlone) {
  CMsgWindow other{};
  other.m_nColumn = 4;
  other.m_nShown = 1;
  CMsgWindow* windows[] = {&other, &m_Window};
  g_ppMsgWnd = windows;
  g_nMsgWndCount = 2;
  CSprite sprite{};
  std::strcpy(sprite.m_szName, "bg");
  CSprite* sprites[] = {&sprite};
  g_ppSprite = sprites;
  g_nSpriteCount = 1;
  for (int current : {1, 2, -1, 1000}) {  // out of range as a damaged save may give it
    SCOPED_TRACE(current);
    g_nCurMsgWnd = current;
    m_Window.m_nColumn = 3;
    m_Window.m_nShown = 1;
    g_nSkipState = 8;
    g_nPending = PND_EFFECT;
    g_nQuoteDepth = 1;
    g_nCmdCode = 3;
    SetEffect(80);
    MsgResetActiveWindow();
    EXPECT_EQ(m_Window.m_nShown, current == 1 ? 2 : 1);
    EXPECT_EQ(m_Window.m_nColumn, current == 1 ? 0 : 3);
    EXPECT_EQ(other.m_nColumn, 4);
    EXPECT_EQ(other.m_nShown, 1);
    EXPECT_STREQ(sprite.m_szName, "bg");
    EXPECT_EQ(g_nSkipState, 8);
    EXPECT_EQ(g_nPending, 0u);
    EXPECT_EQ(g_nQuoteDepth, 0);
    EXPECT_EQ(g_nCmdCode, -1);
    EXPECT_EQ(g_EffectQueue[0].nCode, 0);
  }
  g_ppMsgWnd = m_apWindow;
  g_nMsgWndCount = 1;
  g_nCurMsgWnd = 0;
  g_ppSprite = nullptr;
  g_nSpriteCount = 0;
}

// A frame is marked due only for the typewriter effect, and only while no wait is set or the wait
// is for text; a prompt or the backlog holds it, as does another effect code such as 6.
TEST_F(MsgSystemTest, ContinueTextTypesOnlyWhenNoPromptWaits) {
  struct Case {
    int32_t code;
    uint32_t pending;
    int due;
  } cases[] = {
      {kEffectTypewriter, 0, 1},           {kEffectTypewriter, PND_MSG, 1},
      {kEffectTypewriter, PND_PROMPT, 0},  {kEffectTypewriter, PND_FPROMPT, 0},
      {kEffectTypewriter, PND_BACKLOG, 0}, {6, PND_MSG, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.code << " " << c.pending);
    SetEffect(c.code);
    g_nPending = c.pending;
    g_bFrameDue = 0;
    MsgContinueText();
    EXPECT_EQ(g_bFrameDue, c.due);
  }
}

// The scene is filled with 0x11 and the front with 0x77, so a front byte reading 0x11 was restored
// from the scene where an icon lies. With the window at 100,400 the line icon covers 120..135 by
// 430..445 and the page icon starts at 140.
class PromptIconTest : public MsgSystemTest {
 protected:
  void SetUp() override {
    MsgSystemTest::SetUp();
    MakeScreens();
    std::memset(g_pVsScene->m_pBits, 0x11, kVsWidth * kVsHeight * 4);
    std::memset(g_pVsFront->m_pBits, 0x77, kVsWidth * kVsHeight * 4);
    m_Window.m_nShown = 1;
    m_Window.m_nX = 100;
    m_Window.m_nY = 400;
    SetIcon(m_Window.m_PpIcon, "pp", 20, 30, 4);
    SetIcon(m_Window.m_FpIcon, "fp", 40, 30, 2);
    g_nPending = PND_PROMPT;
  }
  // An icon is a strip of 16 by 16 cels stacked downwards, so the height is 16 per cel and the
  // last cel index is one less than the count.
  static void SetIcon(CSprite& icon, const char* name, int x, int y, int cels) {
    icon = CSprite{};
    std::strcpy(icon.m_szName, name);
    icon.m_nX = static_cast<int16_t>(x);
    icon.m_nY = static_cast<int16_t>(y);
    icon.m_nWidth = 16;
    icon.m_nHeight = static_cast<int16_t>(16 * cels);
    icon.m_nLastCel = static_cast<int8_t>(cels - 1);
  }
  // Four bytes per pixel and kVsWidth pixels per row; this is the first byte of pixel x,y.
  uint8_t FrontByte(int x, int y) { return g_pVsFront->m_pBits[y * kVsWidth * 4 + x * 4]; }
};

TEST_F(PromptIconTest, RestartsAfterItsLastCel) {
  Platform().SetNow(50000);
  FrameUpdate();  // a prompt was just shown: its start is 0
  EXPECT_EQ(g_dwPromptAnimStart, 50000u);
  const uint32_t start = g_dwPromptAnimStart;
  // With four cels the start holds through 263 ms and restarts at 264, a cycle of 4 × 66 ms.
  for (uint32_t t : {66u, 131u, 198u, 263u}) {  // cels 1 to 3 from the end
    Platform().SetNow(start + t);
    FrameUpdate();
    EXPECT_EQ(g_dwPromptAnimStart, start) << t;
  }
  Platform().SetNow(start + 264);
  FrameUpdate();
  EXPECT_EQ(g_dwPromptAnimStart, start + 264);
}

// At a line prompt only the line icon's 16 by 16 square at 120,430 comes back from the scene; at a
// page prompt the page icon at 140,430 does too.
TEST_F(PromptIconTest, RestoresTheIconFromTheScene) {
  FrameUpdate();
  EXPECT_EQ(FrontByte(120, 430), 0x11);
  EXPECT_EQ(FrontByte(135, 445), 0x11);
  EXPECT_EQ(FrontByte(136, 430), 0x77);
  EXPECT_EQ(FrontByte(120, 446), 0x77);
  EXPECT_EQ(FrontByte(140, 430), 0x77) << "the page icon is not drawn at a line prompt";
  g_nPending = PND_FPROMPT;
  FrameUpdate();
  EXPECT_EQ(FrontByte(140, 430), 0x11);
}

// An empty image name, shown state 0 or 2, or a wait that is not a prompt each leave the front as
// it was, the animation unstarted and the wait unchanged.
TEST_F(PromptIconTest, NothingWithoutAnImageAHiddenWindowOrAPrompt) {
  struct Case {
    const char* name;
    uint8_t shown;
    uint32_t pending;
  } cases[] = {
      {"", 1, PND_PROMPT}, {"pp", 0, PND_PROMPT}, {"pp", 2, PND_PROMPT}, {"pp", 1, PND_MSG},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.name << " " << int(c.shown) << " " << c.pending);
    std::strcpy(m_Window.m_PpIcon.m_szName, c.name);
    m_Window.m_nShown = c.shown;
    g_nPending = c.pending;
    g_dwPromptAnimStart = 0;
    FrameUpdate();
    EXPECT_EQ(g_dwPromptAnimStart, 0u);
    EXPECT_EQ(FrontByte(120, 430), 0x77);
    EXPECT_EQ(g_nPending, c.pending) << "the wait is the same";
  }
}

TEST_F(PromptIconTest, IconsOffThePictureOrWithBrokenCelsAreSafe) {
  // The part of a cel that lies on the picture is drawn where it lies, and
  // nothing else.
  SetIcon(m_Window.m_PpIcon, "pp", 915, 190, 4);  // right and bottom outside: 1015, 590
  FrameUpdate();
  for (int y = 580; y < kVsHeight; ++y)
    for (int x = 1005; x < kVsWidth; ++x)
      ASSERT_EQ(FrontByte(x, y), x >= 1015 && y >= 590 ? 0x11 : 0x77) << x << "," << y;
  std::memset(g_pVsFront->m_pBits, 0x77, kVsWidth * kVsHeight * 4);
  SetIcon(m_Window.m_PpIcon, "pp", -110, -405, 1);  // left and top outside: -10, -5
  // With a last cel of −1 the cel still draws as one 16 by 16 square clipped at −10,−5, leaving
  // columns 0..5 and rows 0..10 on the picture.
  m_Window.m_PpIcon.m_nLastCel = -1;
  FrameUpdate();
  EXPECT_EQ(FrontByte(0, 0), 0x11);
  EXPECT_EQ(FrontByte(5, 10), 0x11);
  EXPECT_EQ(FrontByte(6, 5), 0x77);
  EXPECT_EQ(FrontByte(0, 11), 0x77);
  std::memset(g_pVsFront->m_pBits, 0x77, kVsWidth * kVsHeight * 4);
  SetIcon(m_Window.m_PpIcon, "pp", 2000, 2000, 3);  // nowhere on the picture
  FrameUpdate();
  EXPECT_TRUE(std::all_of(g_pVsFront->m_pBits, g_pVsFront->m_pBits + kVsWidth * kVsHeight * 4,
                          [](uint8_t b) { return b == 0x77; }))
      << "nothing of the picture changes";
  EXPECT_EQ(g_nPending, PND_PROMPT);
}

// While skipping (4 or 8) a page prompt queues effect 1, the page clear, in slot 0 instead of
// drawing the icon; a line prompt, or a page prompt without skipping, queues nothing.
TEST_F(PromptIconTest, SkippingTurnsAPagePromptIntoAPageClear) {
  struct Case {
    int skip;
    uint32_t pending;
    int32_t code;
  } cases[] = {
      {8, PND_FPROMPT, 1}, {4, PND_FPROMPT, 1}, {8, PND_PROMPT, 0}, {1, PND_FPROMPT, 0},
  };
  g_nCurMsgWnd = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.skip << " " << c.pending);
    // Emptied each case so that a code left by the previous case is not taken for a new one.
    std::memset(g_EffectQueue, 0, sizeof g_EffectQueue);
    g_nSkipState = c.skip;
    g_nPending = c.pending;
    FrameUpdate();
    EXPECT_EQ(g_EffectQueue[0].nCode, c.code);
    if (c.skip == 4 || c.skip == 8) {
      EXPECT_EQ(FrontByte(120, 430), 0x77) << "nothing drawn while skipping";
    }
  }
}

// Counts of zero or less return without pumping; four frames take at least 60 ms, 15 each, and
// with up to 30 ms of slack per pump less than 180 ms.
TEST_F(MsgSystemTest, WaitFramesPumpsFifteenMillisecondsEach) {
  const uint32_t start = Now();
  WaitFrames(0);
  WaitFrames(-3);
  EXPECT_EQ(Now(), start);
  WaitFrames(4);
  EXPECT_GE(Now() - start, 60u);
  EXPECT_LT(Now() - start, 60u + 4 * 30u);
}

TEST_F(MsgSystemTest, WaitFramesEndsWhenTheWindowGoes) {
  const uint32_t start = Now();
  // At 40 ms the frame's state becomes 4, which ends the pump; the 1000-frame wait must stop
  // within two more pumps.
  Platform().At(start + 40, [] { AppFrame().m_nState = 4; });
  WaitFrames(1000);
  EXPECT_LE(Now() - start, 40u + 2 * 30u) << "the pump that saw it go is the last";
  const uint32_t gone = Now();
  // The state is still 4, so a new wait pumps once and returns.
  WaitFrames(5);
  EXPECT_LE(Now() - gone, 30u) << "one pump, then it ends";
}

}  // namespace
