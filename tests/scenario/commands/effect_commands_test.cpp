// `ef` and `efex` run from scripts: the code and words each kind puts into
// the effect queue, the sprites they show, the windows and the wait.
#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "graphics/effects/effect_queue.h"
#include "scenario/message/pending.h"
#include "scenario/message/text_mode.h"
#include "tests/scenario/picture_test_fixture.h"

namespace {

// Stands for the time the command ran in an expected word.
constexpr int32_t kNow = INT32_MIN;

using Words = std::array<int32_t, 8>;

// Fixture that builds screens, engine records and a table of three sprites before each test,
// stopping the test if either creator does not return 1.
class EffectCommandsTest : public PictureTest {
 protected:
  void SetUp() override {
    PictureTest::SetUp();
    MakeScreens();
    ASSERT_EQ(CreateEngineRecords(), 1);
    ASSERT_EQ(MakeSpriteTable(3), 1);
  }
  // Sprite 1: 100 wide at (30, 40) with the anchor; sprite 2: at (5, 6).
  static void PlaceSprites(uint8_t anchor) {
    // Width 100 and the anchor decide where a kind starts: with a target x of 200, anchor 0 gives
    // 200, anchor 1 gives 200 - 50 = 150 and anchor 2 gives 200 - 100 = 100, as the slide cases
    // show.
    CSprite& s = *g_ppSprite[1];
    s.m_nX = 30;
    s.m_nY = 40;
    s.m_nWidth = 100;
    s.m_nAnchor = anchor;
    g_ppSprite[2]->m_nX = 5;
    g_ppSprite[2]->m_nY = 6;
  }
  // The line run after the clock moved on; the time it ran at.
  int32_t RunAt(const std::string& line) {
    // The clock moves 17 ms before each run, so the time word differs from case to case and one
    // left by an earlier case cannot match.
    Platform().Advance(17);
    const auto now = static_cast<int32_t>(Platform().Now());
    RunLines(line);
    return now;
  }
  static void ExpectWords(const EffectSlot& slot, int32_t code, const Words& p, int32_t now, const std::string& what) {
    EXPECT_EQ(slot.nCode, code) << what;
    // kNow in the expected words is replaced by the run's time; the work words must be 0, where
    // FillQueue put 7s.
    for (int i = 0; i < 8; ++i) EXPECT_EQ(slot.p[i], p[i] == kNow ? now : p[i]) << what << " p" << i + 1;
    EXPECT_EQ(slot.work[0], 0) << what;
    EXPECT_EQ(slot.work[1], 0) << what;
  }
  // Slot 0 and one queued motion holding words a command must replace or keep.
  static void FillQueue() {
    // Slot 0 holds a code and words no command uses, slot 1 a queued motion with code 68: an ef
    // kind must rewrite slot 0 entirely and clear slot 1, and a kind without an effect must leave
    // both.
    g_EffectQueue[0] = EffectSlot{3, {9, 9, 9, 9, 9, 9, 9, 9}, {7, 7}};
    g_EffectQueue[1] = EffectSlot{68, {2, 1, 1, 1, 1, 0, 0, 0}, {0, 0}};
  }
};

TEST_F(EffectCommandsTest, EachEfKindPutsItsCodeAndWords) {
  struct Case {
    const char* args;
    uint8_t anchor;  // of sprite 1
    int32_t code;
    Words p;
  };
  // Move targets: kind 5 with anchor 1 aims at 200 - 50 = 150, so x changes by 150 - 30 = 120 and
  // y by 300 - 40 = 260; kind 7 with anchor 0 gives 10 - 30 = -20 and 5 - 40 = -35. Quake steps:
  // 330 / 33 = 10, 100 / 33 = 3, 32 / 33 = 0.
  const Case cases[] = {
      // Slides: the start x by the anchor; the time 1000 when not given.
      {"1,1,200,300,64,500", 0, 39, {1, 200, 300, 64, 500, kNow, 0, 0}},
      {"1,2,200,300,64,500", 2, 40, {1, 100, 300, 64, 500, kNow, 0, 0}},
      {"1,4,200,300,64", 1, 42, {1, 150, 300, 64, 1000, kNow, 0, 0}},
      {"1,3,201,300,64,-5", 1, 41, {1, 151, 300, 64, -5, kNow, 0, 0}},  // the runner ends it at once
      // Moves: from the sprite's place by the change to the adjusted target.
      {"1,5,200,300,0,700", 1, 43, {1, 30, 40, 120, 260, 700, kNow, 0}},
      {"1,7,10,5", 0, 45, {1, 30, 40, -20, -35, 1000, kNow, 0}},
      {"1,9,0,0,0,400,6", 2, 47, {1, 30, 40, 6, 0, 400, kNow, 0}},
      // Shakes, zoom-folds and the row shift: the sprite (or -1) alone.
      {"-1,11,4,4,4,4", 0, 48, {-1, 0, 0, 0, 0, 0, 0, 0}},
      {"2,12", 0, 49, {2, 0, 0, 0, 0, 0, 0, 0}},
      {"-1,16", 0, 50, {-1, 0, 0, 0, 0, 0, 0, 0}},
      {"1,17", 0, 51, {1, 0, 0, 0, 0, 0, 0, 0}},
      {"1,20,1,2,3,4", 0, 54, {1, 0, 0, 0, 0, 0, 0, 0}},
      {"-1,27", 0, 61, {-1, 0, 0, 0, 0, 0, 0, 0}},
      {"0,28", 0, 62, {0, 0, 0, 0, 0, 0, 0, 0}},
      // Quakes: one step per 33 ms of the duration (truncated).
      {"-1,18,4,6,330", 0, 52, {-1, 4, 6, 10, 330, kNow, 0, 0}},
      {"1,19,4,6,100", 0, 53, {1, 4, 6, 3, 100, kNow, 0, 0}},
      {"1,19,4,6,32", 0, 53, {1, 4, 6, 0, 32, kNow, 0, 0}},
      {"1,29,4,6,330,500", 0, 63, {1, 4, 6, 10, 500, kNow, 0, 0}},
      {"1,29,4,6,330", 0, 63, {1, 4, 6, 10, 0, kNow, 0, 0}},     // no duration reads 0: ends at once
      {"1,29,4,6,330,0", 0, 63, {1, 4, 6, 10, 0, kNow, 0, 0}},   // 0: ends at once
      // The rotation's centre: the anchor turned round; d the direction.
      {"1,30,200,300,1,800", 1, 64, {1, 250, 300, 800, kNow, 1, 0, 0}},
      {"1,30,200,300,0", 2, 64, {1, 300, 300, 1000, kNow, 0, 0, 0}},
      {"1,30,200,300,0,0", 0, 64, {1, 200, 300, 0, kNow, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    // Sprites and queue are reset before every case, so no case sees words or places left by the
    // one before.
    PlaceSprites(c.anchor);
    FillQueue();
    const int32_t now = RunAt(std::string("ef(") + c.args + ")");
    ExpectWords(g_EffectQueue[0], c.code, c.p, now, c.args);
    EXPECT_EQ(g_EffectQueue[1].nCode, 0) << c.args;  // queued motions are cancelled
    EXPECT_EQ(g_nPending, PND_EFFECT) << c.args;
  }
}

TEST_F(EffectCommandsTest, ShowingKindsLoadTheSpriteAndStartFromItsNewPlace) {
  WritePicture("w80", 80, 4);
  struct Case {
    const char* args;
    int32_t code;
    Words p;
  };
  const Case cases[] = {
      // Shown at (100 - 40, 20), moved to (300 - 40, 50).
      {"1,6,300,50,\"w80\",600,100,20", 44, {1, 60, 20, 200, 30, 600, kNow, 0}},
      // Shown at (100 - 40, 20), doubled 7 pixels apart.
      {"1,8,100,20,\"w80\",600,7", 46, {1, 60, 20, 7, 0, 600, kNow, 0}},
  };
  for (const Case& c : cases) {
    PlaceSprites(1);
    // The name is cleared so that a non-empty one afterwards proves the picture was loaded; its
    // width 80 replaces the 100 PlaceSprites set.
    std::memset(g_ppSprite[1]->m_szName, 0, sizeof g_ppSprite[1]->m_szName);
    const int32_t now = RunAt(std::string("ef(") + c.args + ")");
    EXPECT_NE(g_ppSprite[1]->m_szName[0], '\0') << c.args;
    EXPECT_EQ(g_ppSprite[1]->m_nWidth, 80) << c.args;
    ExpectWords(g_EffectQueue[0], c.code, c.p, now, c.args);
  }
}

TEST_F(EffectCommandsTest, ShakesAndQuakesKeepTheWindowOthersHideEveryWindow) {
  CMsgWindow second{};
  CMsgWindow* windows[2] = {&m_Window, &second};
  struct Case {
    const char* args;
    bool keeps;
  };
  const Case cases[] = {
      {"1,11", true},  {"1,12", true},  {"1,16", true},  {"1,17", true},  {"1,18,1,1,99", true},
      {"1,19,1,1,99", true}, {"1,29,1,1,99,99", true}, {"1,1,0,0,10", false}, {"1,5", false},
      {"1,9", false},  {"1,20", false}, {"1,28", false}, {"1,30", false},
  };
  for (const Case& c : cases) {
    PlaceSprites(0);
    // Two windows for this loop, none shown at first: kept windows read 1 for the current one
    // only, hidden ones read 2 for every window with a redraw requested.
    g_ppMsgWnd = windows;
    g_nMsgWndCount = 2;
    m_Window.m_nShown = 0;
    second.m_nShown = 0;
    m_Core.m_bRedrawPending = 0;
    RunLines(std::string("ef(") + c.args + ")");
    EXPECT_EQ(g_nPending, PND_EFFECT) << c.args;
    if (c.keeps) {
      EXPECT_EQ(m_Window.m_nShown, 1) << c.args;  // the current window
      EXPECT_EQ(second.m_nShown, 0) << c.args;
      EXPECT_EQ(m_Core.m_bRedrawPending, 0) << c.args;
    } else {
      EXPECT_EQ(m_Window.m_nShown, 2) << c.args;
      EXPECT_EQ(second.m_nShown, 2) << c.args;
      EXPECT_EQ(m_Core.m_bRedrawPending, 1) << c.args;
    }
  }
  // The fixture's own window list goes back, since windows and second live only in this test.
  g_ppMsgWnd = m_apWindow;
  g_nMsgWndCount = 1;
}

TEST_F(EffectCommandsTest, TheWaitSwitchesSavingOffInTextModeZeroOnly) {
  struct Case {
    const char* line;
    int mode;
    int enabled;
  };
  // Save and load are switched off only while text mode is 0, for ef and efex alike.
  const Case cases[] = {
      {"ef(1,11)", 0, 0}, {"ef(1,11)", 1, 1}, {"ef(1,1,0,0,5)", 0, 0}, {"ef(1,1,0,0,5)", 2, 1},
      {"efex(0,1,300)", 0, 0}, {"efex(0,3,300)", 1, 1},
  };
  for (const Case& c : cases) {
    PlaceSprites(0);
    g_nTextMode = c.mode;
    m_Core.m_bSaveEnabled = m_Core.m_bLoadEnabled = 1;
    const ScriptTrace t = RunLines(c.line);
    EXPECT_EQ(t.pending, PND_EFFECT) << c.line;
    EXPECT_EQ(m_Core.m_bSaveEnabled, c.enabled) << c.line << " mode " << c.mode;
    EXPECT_EQ(m_Core.m_bLoadEnabled, c.enabled) << c.line << " mode " << c.mode;
  }
}

// Kinds without an effect, whatever sprite they name; and the kinds with one
// on a sprite outside the table (-1, every sprite, only where the kind does
// not read the sprite's record), which the author is told of.
TEST_F(EffectCommandsTest, KindsWithoutAnEffectOrASpriteChangeNothingAndDoNotWait) {
  const struct Case {
    const char* line;
    const char8_t* box;  // null: none
  } cases[] = {
      {"ef(1,10)", nullptr}, {"ef(1,13)", nullptr}, {"ef(1,14)", nullptr}, {"ef(1,15)", nullptr},
      {"ef(1,0)", nullptr}, {"ef(1,31)", nullptr}, {"ef(1,-1)", nullptr}, {"ef(9,13)", nullptr},
      {"efex(0,0,300)", nullptr}, {"efex(0,4,300)", nullptr}, {"efex(0,10,300)", nullptr},
      {"efex(1,14,0,0)", nullptr}, {"efex(0,-1)", nullptr}, {"efex(9,14)", nullptr},
      {"ef(3,1,0,0,5)", u8"ef コマンドのスプライト指定が間違っています。"},
      {"ef(-1,5)", u8"ef コマンドのスプライト指定が間違っています。"},
      {"ef(7,8,0,0,\"w80\")", u8"ef コマンドのスプライト指定が間違っています。"},
      {"ef(-1,9)", u8"ef コマンドのスプライト指定が間違っています。"},
      {"ef(-1,30)", u8"ef コマンドのスプライト指定が間違っています。"},
      {"ef(3,11)", u8"ef コマンドのスプライト指定が間違っています。"},
      {"ef(-2,16)", u8"ef コマンドのスプライト指定が間違っています。"},
      {"ef(5,18,4,6,330)", u8"ef コマンドのスプライト指定が間違っています。"},
      {"ef(2147483647,20)", u8"ef コマンドのスプライト指定が間違っています。"},
      {"ef(3,28)", u8"ef コマンドのスプライト指定が間違っています。"},
      {"ef(-3,29,4,6,330,500)", u8"ef コマンドのスプライト指定が間違っています。"},
      {"efex(3,11,0,0)", u8"efex コマンドのスプライト指定が間違っています。"},
      {"efex(-1,12,0,0,\"w80\")", u8"efex コマンドのスプライト指定が間違っています。"},
      {"efex(-1,13,0,0)", u8"efex コマンドのスプライト指定が間違っています。"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    PlaceSprites(0);
    FillQueue();
    m_Window.m_nShown = 1;
    m_Core.m_bRedrawPending = 0;
    ExpectBoxes(c.box ? 1 : 0);
    // The line after the command runs in the same call only if nothing waits, so reg = 5 shows the
    // script went on.
    const ScriptTrace t = RunLines(std::string(c.line) + "\n%reg=5");
    EXPECT_EQ(t.pending, 0u);
    ASSERT_EQ(t.boxes.size(), c.box ? 1u : 0u);
    if (c.box) {
      EXPECT_EQ(t.boxes[0].caption, "デバッグ");
      EXPECT_EQ(t.boxes[0].text, reinterpret_cast<const char*>(c.box));
    }
    if (std::string_view(c.line).starts_with("ef(")) Step();  // `ef` ends the frame step
    EXPECT_EQ(IntVar("reg"), 5);
    // Slots 0 and 1 keep FillQueue's codes and nothing was queued behind them.
    EXPECT_EQ(g_EffectQueue[0].nCode, 3);
    EXPECT_EQ(g_EffectQueue[1].nCode, 68);
    EXPECT_EQ(g_EffectQueue[2].nCode, 0);
    EXPECT_EQ(m_Window.m_nShown, 1);
    EXPECT_EQ(m_Core.m_bRedrawPending, 0);
    EXPECT_EQ(m_Core.m_bSaveEnabled, 1);
    // Sprite names stay empty, so no kind loaded a picture.
    for (int i = 0; i < 3; ++i) EXPECT_STREQ(g_ppSprite[i]->m_szName, "") << i;
  }
}

TEST_F(EffectCommandsTest, QueuedMotionsWaitForTheEfexThatRunsThemTogether) {
  PlaceSprites(1);
  ClearEffectQueue();
  // efex kinds 11 and 13 only queue: codes 57 plus the kind go to slots 1 and 2 behind an empty
  // slot 0, with no time word, and the script goes on; sprite 1 with anchor 1 aims at 200 - 50 =
  // 150.
  const ScriptTrace queued = RunLines("efex(1,11,200,300)\nefex(2,13,10,20)\n%reg=5");
  EXPECT_EQ(queued.pending, 0u);
  EXPECT_EQ(IntVar("reg"), 5);
  EXPECT_EQ(g_EffectQueue[0].nCode, 0);
  ExpectWords(g_EffectQueue[1], 68, {1, 30, 40, 150, 300, 0, 0, 0}, 0, "efex 11");
  ExpectWords(g_EffectQueue[2], 70, {2, 5, 6, 10, 20, 0, 0, 0}, 0, "efex 13");
  m_Window.m_nShown = 1;
  m_Core.m_bRedrawPending = 0;
  // A work word set before the run must come back 0.
  g_EffectQueue[0].work[0] = 4;
  // Kind 1 writes 64 plus the kind, 65, with its time to slot 0, keeps the queued slots, and waits
  // with every window hidden and a redraw requested.
  const int32_t now = RunAt("efex(0,1,600)");
  ExpectWords(g_EffectQueue[0], 65, {600, kNow, 0, 0, 0, 0, 0, 0}, now, "efex 1");
  EXPECT_EQ(g_EffectQueue[1].nCode, 68);
  EXPECT_EQ(g_EffectQueue[2].nCode, 70);
  EXPECT_EQ(g_nPending, PND_EFFECT);
  EXPECT_EQ(m_Window.m_nShown, 2);
  EXPECT_EQ(m_Core.m_bRedrawPending, 1);
  // Kinds 2 and 3 likewise write 66 and 67 and leave the queue.
  for (int kind : {2, 3}) {
    RunAt("efex(0," + std::to_string(kind) + ",250)");
    EXPECT_EQ(g_EffectQueue[0].nCode, 64 + kind);
    EXPECT_EQ(g_EffectQueue[0].p[0], 250);
    EXPECT_EQ(g_EffectQueue[1].nCode, 68);
  }
}

TEST_F(EffectCommandsTest, AQueuedShowLoadsTheSpriteFirst) {
  WritePicture("w80", 80, 4);
  PlaceSprites(1);
  ClearEffectQueue();
  // Kind 12 loads w80 into sprite 1 at once: shown at 100 - 40 = 60, aiming at 200 - 40 = 160; it
  // queues without waiting.
  RunLines("efex(1,12,200,300,\"w80\",100,20)");
  EXPECT_EQ(g_nPending, 0u);
  EXPECT_EQ(g_ppSprite[1]->m_nWidth, 80);
  ExpectWords(g_EffectQueue[1], 69, {1, 60, 20, 160, 300, 0, 0, 0}, 0, "efex 12");
}

TEST_F(EffectCommandsTest, PositionsNearTheLimitsWrapInsteadOfOverflowing) {
  // Anchor 2 subtracts the full width.
  PlaceSprites(2);
  RunLines("ef(1,5,-2147483647,-2147483647)");
  // Expected values are worked in unsigned arithmetic, so they are the wrapped two's-complement
  // results: -2147483647 - 100 - 30 for the x change and -2147483647 - 40 for y.
  EXPECT_EQ(g_EffectQueue[0].p[3], static_cast<int32_t>(0x80000001u - 100u - 30u));
  EXPECT_EQ(g_EffectQueue[0].p[4], static_cast<int32_t>(0x80000001u - 40u));
  RunLines("ef(1,30,2147483647,0)");
  // The rotation's centre x with anchor 2 is 2147483647 + 100, which wraps to a negative number.
  EXPECT_EQ(g_EffectQueue[0].p[1], static_cast<int32_t>(0x7FFFFFFFu + 100u));
}

}  // namespace
