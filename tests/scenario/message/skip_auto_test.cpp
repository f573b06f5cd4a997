// The skip key and skip mode passing the waits, and auto mode advancing a
// prompt after its deadline while the voice is silent, across the clock wrap.
#include <gtest/gtest.h>

#include <cstring>

#include "scenario/message/msg_system.h"
#include "scenario/message/skip_toggle.h"
#include "sound/sound.h"
#include "tests/scenario/message_input_fixture.h"

namespace {

// FramesUntilAdvanced moves the clock by this step, so every time it reports is a multiple of 33
// ms.
constexpr uint32_t kTickMs = 33;

class SkipTest : public MessageInputTest {};

// Starting at skip state 1 with a speaker name set, one KEY_CTRL press passes a shown prompt or
// pause at once. A page prompt stays pending, but effect 2 is queued and the speaker cleared. The
// state rises to 4 unless the window is hidden.
TEST_F(SkipTest, SkipKeyPassesTheWaits) {
  struct Case {
    uint32_t pending;
    uint8_t shown;
    uint32_t pendingAfter;
    int skipAfter;
    int32_t effect;
  } cases[] = {
      {PND_PROMPT, 1, 0, 4, 0},
      {PND_PAUSE, 1, 0, 4, 0},
      {PND_FPROMPT, 1, PND_FPROMPT, 4, 2},  // the page clear finishes it
      {PND_PROMPT, 0, PND_PROMPT, 1, 0},    // hidden by the player: no skipping
      {PND_SLCT, 1, PND_SLCT, 4, 0},
      {PND_MSG, 1, PND_MSG, 4, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.pending << std::dec << " shown " << int(c.shown));
    // Emptied so that entry 0 holds only what this press queues.
    std::memset(g_EffectQueue, 0, sizeof g_EffectQueue);
    std::snprintf(g_szSpeaker, sizeof g_szSpeaker, "x");
    g_nPending = c.pending;
    g_nSkipState = 1;
    m_Window.m_nShown = c.shown;
    MsgOnKey(KEY_CTRL);
    EXPECT_EQ(g_nPending, c.pendingAfter);
    EXPECT_EQ(g_nSkipState, c.skipAfter);
    EXPECT_EQ(g_EffectQueue[0].nCode, c.effect);
    if (c.effect) {
      EXPECT_EQ(g_szSpeaker[0], '\0');
    }
  }
}

TEST_F(SkipTest, SkipKeyDoesNothingWhileSkippingIsNotAllowed) {
  g_nPending = PND_PROMPT;
  g_nSkipState = 0;
  MsgOnKey(KEY_CTRL);
  EXPECT_EQ(g_nSkipState, 0);
  EXPECT_EQ(g_nPending, PND_PROMPT);
}

// ToggleSkip at a prompt sets state 8 and clears the wait. While skipping, a later prompt ignores
// clicks, and MsgOnCancel drops the state back to 1.
TEST_F(SkipTest, SkipModePassesThePromptItStartsAt) {
  g_nPending = PND_PROMPT;
  ToggleSkip();
  EXPECT_EQ(g_nSkipState, 8);
  EXPECT_EQ(g_nPending, 0u);
  g_nPending = PND_PROMPT;
  MsgOnClick(1);
  EXPECT_EQ(g_nPending, PND_PROMPT) << "the player's clicks wait while skipping";
  MsgOnCancel();
  EXPECT_EQ(g_nSkipState, 1);
}

class AutoModeTest : public MessageInputTest {
 protected:
  void SetUp() override {
    MessageInputTest::SetUp();
    WriteScript("main", "::START\n%x=1\n%x=2\n%x=3\n%x=4\n%x=5\n%x=6\n%x=7\n%x=8\n%x=9\n");
    DefInt("x", 0);
    ASSERT_EQ(Load("main"), 1);
    g_bAutoMode = 1;
    g_bAutoNoWait = 0;
  }
  // The deadline, the no-wait flag and the voice name are shared globals; clearing the name keeps
  // later tests from seeing a playing voice.
  void TearDown() override {
    g_bAutoNoWait = 0;
    g_dwAutoDeadline = 0;
    g_Sound.m_aChannel[kChannelVoice].m_szName[0] = '\0';
    MessageInputTest::TearDown();
  }
  // Due frames every 33 ms until the prompt goes; ms from the start, or -1.
  int64_t FramesUntilAdvanced(uint32_t limitMs) {
    const uint32_t start = Platform().Now();
    // Unsigned subtraction keeps the elapsed time right when Now() wraps past 0xFFFFFFFF.
    while (Platform().Now() - start <= limitMs) {
      MsgFrameTick();
      // Checked after each tick, so a prompt passed on the first tick reports 0.
      if (g_nPending != PND_PROMPT) return Platform().Now() - start;
      Platform().Advance(kTickMs);
    }
    return -1;
  }
};

// Frames fall at 0, 33, 66 ms and on. With 500 ahead, 15 × 33 = 495 falls short and 16 × 33 = 528
// is the first frame past it. With 0xFFFFFF00 + 0x200 the deadline wraps to 0x100 yet still lies
// 512 ahead, so it is again first met at 528.
TEST_F(AutoModeTest, AdvancesAfterTheDeadlineAcrossTheClockWrap) {
  struct Case {
    uint32_t start;
    uint32_t ahead;  // the deadline after the start
    int64_t after;   // the first 33 ms frame at or past it
  } cases[] = {
      {0x00100000u, 500, 528},
      {0xFFFFFF00u, 0x200, 528},  // the deadline lies past the wrap
      {0xFFFFFFF0u, 8, 33},
      {0x7FFFFFF0u, 0x20, 33},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.start);
    Platform().SetNow(c.start);
    g_nPending = PND_PROMPT;
    g_dwAutoDeadline = c.start + c.ahead;
    EXPECT_EQ(FramesUntilAdvanced(2000), c.after);
  }
}

TEST_F(AutoModeTest, WaitsWhileTheVoicePlays) {
  g_nPending = PND_PROMPT;
  g_dwAutoDeadline = Platform().Now() + 100;
  std::snprintf(g_Sound.m_aChannel[kChannelVoice].m_szName, sizeof g_Sound.m_aChannel[0].m_szName, "v001");
  EXPECT_EQ(FramesUntilAdvanced(3000), -1);
  g_Sound.m_aChannel[kChannelVoice].m_szName[0] = '\0';
  // The deadline passed long before, so the first tick after the voice stops advances at elapsed
  // 0.
  EXPECT_EQ(FramesUntilAdvanced(100), 0) << "the first frame once the voice is silent";
}

TEST_F(AutoModeTest, NeverWhileSkipping) {
  g_nPending = PND_PROMPT;
  g_dwAutoDeadline = 0;
  g_nSkipState = 4;
  MsgFrameTick();
  EXPECT_EQ(g_nPending, PND_PROMPT);
}

}  // namespace
