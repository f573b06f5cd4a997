// The wipe and dissolve transitions through the per-tick run: the strip and
// block wipes one step a tick against a line model, the iris's restored
// square, each timed code drawing its kernel with its pictures and progress,
// and when each finishes.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <vector>

#include "graphics/picture/blit.h"
#include "graphics/effects/effect_queue.h"
#include "graphics/effects/frame_effects.h"
#include "graphics/image/rule_mask.h"
#include "graphics/effects/transition_families.h"
#include "graphics/effects/wipe_kernels.h"
#include "scenario/message/pending.h"
#include "tests/graphics/scene_fixture.h"
#include "tests/graphics/wipe_model.h"

namespace {

struct Recorded {
  int finished = 0;
  std::vector<int32_t> loadFade;
  int skipping = 0;
  int effectsOff = 0;
};
Recorded s_Calls;

struct View {
  explicit View(Picture& p) {
    SetupBufferHeader(&buffer, kVsWidth, kVsHeight, 32, p.data());
    buffer.m_pMmxFlag = &g_App.m_bUseMmx;
  }
  CBuffer buffer;
};

class WipeTransitionTest : public SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    s_Calls = Recorded{};
    g_SceneCalls.FinishEffect = [] { ++s_Calls.finished; };
    g_SceneCalls.FinishLoadFade = [](int32_t pending, int32_t noPromptEnd) {
      s_Calls.loadFade = {pending, noPromptEnd};
    };
    g_SceneCalls.IsSkipping = [] { return s_Calls.skipping; };
    g_SceneCalls.pEffectsOff = &s_Calls.effectsOff;
    ClearEffectQueue();
    m_pOldMask = g_ppRuleMask;
    m_Mask.m_nWidth = kVsWidth;
    m_Mask.m_nHeight = kVsHeight;
    m_Mask.m_nFormat = 8;
    m_Mask.m_nPixelBytes = m_Plane.size();
    for (size_t i = 0; i < m_Plane.size(); ++i) m_Plane[i] = static_cast<uint8_t>(i % kVsWidth / 4 + i / kVsWidth / 3);
    m_Mask.m_pPixels = m_Plane.data();
    g_ppRuleMask = m_apMask;
    // Seeds far apart: the pattern's low seed bits do not reach its bytes.
    FillPattern(g_pVsBase, 0x5A5A5A5u);
    ShowOld();
  }
  void TearDown() override {
    // A wipe left running would hand its step counter to the next test.
    s_Calls.skipping = 1;
    for (int i = 0; i < 3 && g_EffectQueue[0].nCode != 0; ++i) RunFrameEffects();
    m_Mask.m_pPixels = nullptr;
    g_ppRuleMask = m_pOldMask;
    ClearEffectQueue();
    SceneTest::TearDown();
  }
  // What a transition's starter leaves: the old picture in the clean and
  // front screens (a finish puts the new one there).
  static void ShowOld() {
    FillPattern(g_pVsClean, 0x3C3C3C3u);
    std::memcpy(g_pVsFront->m_pBits, g_pVsClean->m_pBits, kScreenBytes);
  }
  static void Start(int32_t code, int32_t p5, int32_t p6 = 0, int32_t p7 = 0, int32_t p8 = 0) {
    SetEffect(code, 0, 0, kVsWidth, kVsHeight, p5, p6, p7, p8);
  }
  // The finish of every code here: the new picture in the front and clean
  // screens and the wait released.
  void ExpectFinished(const Picture& base, bool loadFade = false) {
    EXPECT_EQ(g_EffectQueue[0].nCode, 0);
    EXPECT_EQ(Difference(Snapshot(g_pVsFront), base), "");
    EXPECT_EQ(Difference(Snapshot(g_pVsClean), base), "");
    EXPECT_EQ(s_Calls.finished, loadFade ? 0 : 1);
    EXPECT_EQ(s_Calls.loadFade.empty(), !loadFade);
  }
  static void CopyColumn(Picture& to, const Picture& from, int64_t x) {
    for (int y = 0; y < kVsHeight; ++y) std::memcpy(&to[(size_t(y) * kVsWidth + x) * 4], &from[(size_t(y) * kVsWidth + x) * 4], 4);
  }
  static void CopyRow(Picture& to, const Picture& from, int64_t y) {
    std::memcpy(&to[size_t(y) * kVsWidth * 4], &from[size_t(y) * kVsWidth * 4], size_t{kVsWidth} * 4);
  }
  static void CopyLine(Picture& to, const Picture& from, bool columns, int64_t at) {
    if (columns && at >= 0 && at < kVsWidth) CopyColumn(to, from, at);
    if (!columns && at >= 0 && at < kVsHeight) CopyRow(to, from, at);
  }

  CSprite m_Mask{};
  std::vector<uint8_t> m_Plane = std::vector<uint8_t>(size_t{kVsWidth} * kVsHeight);
  CSprite* m_apMask[1] = {&m_Mask};
  CSprite** m_pOldMask = nullptr;
};

// Step s copies lines s, s + W, ... (9, 11) or W - s, 2W - s, ... (10, 12)
// a tick; the tick after step W - 1 finishes.
TEST_F(WipeTransitionTest, StripWipesStepOneLineATick) {
  struct Case {
    int32_t code, width;
  } cases[] = {{9, 12}, {10, 12}, {11, 12}, {12, 12}, {9, 1}, {10, 1}, {11, 7}, {9, 2000}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.code << " width " << c.width);
    s_Calls = Recorded{};
    ShowOld();
    const Picture base = Snapshot(g_pVsBase);
    Picture want = Snapshot(g_pVsFront);
    const bool columns = c.code <= 10, fromFar = c.code == 10 || c.code == 12;
    const int extent = columns ? kVsWidth : kVsHeight;
    Start(c.code, c.width);
    const int ticks = std::min(c.width, 20);
    for (int s = 0; s < ticks; ++s) {
      SCOPED_TRACE(s);
      for (int64_t j = fromFar ? 1 : 0; j * c.width + (fromFar ? -s : s) < extent; ++j)
        CopyLine(want, base, columns, j * c.width + (fromFar ? -s : s));
      ASSERT_EQ(RunFrameEffects(), 1);
      ASSERT_EQ(g_EffectQueue[0].nCode, c.code);
      ASSERT_EQ(Difference(Snapshot(g_pVsFront), want), "");
    }
    if (c.width > ticks) continue;  // the teardown's skip ends it
    // With 10 and 12 the first line is still the old one.
    EXPECT_EQ(want == base, !fromFar);
    EXPECT_EQ(RunFrameEffects(), 1);
    ExpectFinished(base);
  }
}

// Step s (from -12) copies lines i W + s (or extent - s - i W) for i below
// W + s; the wipe finishes on the tick where W s reaches the extent.
TEST_F(WipeTransitionTest, BlockWipesStaggerTheirStrips) {
  struct Case {
    int32_t code, width;
    int finishTick;
  } cases[] = {{13, 12, 99}, {14, 12, 99}, {15, 12, 63}, {16, 12, 63}, {13, 300, 17}, {16, 1, 613}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.code << " width " << c.width);
    s_Calls = Recorded{};
    ShowOld();
    const Picture base = Snapshot(g_pVsBase);
    Picture want = Snapshot(g_pVsFront);
    const bool columns = c.code <= 14, fromFar = c.code == 14 || c.code == 16;
    const int extent = columns ? kVsWidth : kVsHeight;
    Start(c.code, c.width);
    for (int tick = 1; tick < c.finishTick; ++tick) {
      SCOPED_TRACE(tick);
      const int64_t s = tick - 13;
      for (int64_t i = 0; i < c.width + s; ++i) CopyLine(want, base, columns, fromFar ? extent - s - i * c.width : i * c.width + s);
      ASSERT_EQ(RunFrameEffects(), 1);
      ASSERT_EQ(g_EffectQueue[0].nCode, c.code);
      if (tick % 7 == 0 || tick <= 3 || tick + 1 == c.finishTick) {
        ASSERT_EQ(Difference(Snapshot(g_pVsFront), want), "");
      }
    }
    EXPECT_EQ(RunFrameEffects(), 1);
    ExpectFinished(base);
  }
}

TEST_F(WipeTransitionTest, BlockWipeBeginsWithColumnTwoOnItsThirdTick) {
  const Picture old = Snapshot(g_pVsFront), base = Snapshot(g_pVsBase);
  Start(13, 12);
  RunFrameEffects();
  RunFrameEffects();
  EXPECT_EQ(Difference(Snapshot(g_pVsFront), old), "") << "s = -12 and -11 draw nothing";
  RunFrameEffects();
  Picture want = old;
  CopyColumn(want, base, 2);
  EXPECT_EQ(Difference(Snapshot(g_pVsFront), want), "");
}

// A wipe interrupted by a new start keeps its step for the next one of its
// family; a finished one starts over.
TEST_F(WipeTransitionTest, StripStepOutlivesAnInterruption) {
  const Picture base = Snapshot(g_pVsBase);
  Start(9, 12);
  for (int i = 0; i < 3; ++i) RunFrameEffects();
  Start(9, 12);
  int ticks = 0;
  while (g_EffectQueue[0].nCode == 9 && ticks < 20) {
    RunFrameEffects();
    ++ticks;
  }
  EXPECT_EQ(ticks, 10) << "steps 3 to 11, then the finish";
  ExpectFinished(base);
  ShowOld();
  Start(9, 12);
  RunFrameEffects();
  Picture want = Snapshot(g_pVsClean);
  for (int x = 0; x < kVsWidth; x += 12) CopyColumn(want, base, x);
  EXPECT_EQ(Difference(Snapshot(g_pVsFront), want), "");
}

// Widths of 0 and below, skipping and the effects-off setting finish at once.
TEST_F(WipeTransitionTest, LineWipesFinishAtOnce) {
  struct Case {
    int32_t code, width;
    int skipping, off;
  } cases[] = {{9, 0, 0, 0}, {10, -3, 0, 0}, {12, 12, 1, 0}, {13, 0, 0, 0}, {14, -12, 0, 0}, {15, 12, 0, 1},
               {16, 12, 1, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.code << " width " << c.width);
    s_Calls = Recorded{};
    s_Calls.skipping = c.skipping;
    s_Calls.effectsOff = c.off;
    FillPattern(g_pVsBase, static_cast<uint32_t>(c.code) << 22);
    ShowOld();
    Start(c.code, c.width);
    EXPECT_EQ(RunFrameEffects(), 1);
    ExpectFinished(Snapshot(g_pVsBase));
  }
}

// The closing iris restores the square of its last radius from the new
// picture before the smaller circle, so no old rows stay beside it.
TEST_F(WipeTransitionTest, ClosingIrisRestoresTheLastSquare) {
  Picture want = Snapshot(g_pVsFront), clean = Snapshot(g_pVsClean), base = Snapshot(g_pVsBase);
  const ModelPic front{want.data(), kVsWidth, kVsHeight}, in{clean.data(), kVsWidth, kVsHeight},
      out{base.data(), kVsWidth, kVsHeight};
  const uint32_t start = 5000;
  Platform().SetNow(start);
  Start(23, 1000, start);
  int last = 0;
  for (uint32_t elapsed : {0u, 500u, 782u, 900u, 996u}) {
    SCOPED_TRACE(elapsed);
    const uint32_t t = std::clamp(elapsed * 256 / 1000, 1u, 255u);
    const int r = int(float(255 - t) * (593.0f / 255.0f));
    if (last != 0 && 2 * r <= 1024)
      for (int y = std::max(0, 300 - last); y < std::min(600, 300 + last + 1); ++y)
        for (int x = std::max(0, 512 - last); x < std::min(1024, 512 + last + 1); ++x)
          std::memcpy(front.At(x, y), out.At(x, y), 4);
    ModelIris(front, in, out, r);
    last = r;
    Platform().SetNow(start + elapsed);
    ASSERT_EQ(RunFrameEffects(), 1);
    ASSERT_EQ(Difference(Snapshot(g_pVsFront), want), "");
  }
  Platform().SetNow(start + 1000);
  RunFrameEffects();
  ExpectFinished(base);
}

// Each timed code draws its kernel with its pictures (old C, new B) and its
// progress: t in 256ths (clamped to 1..255 where the kernel needs it), the
// rule dissolve in 512ths of half the duration.
TEST_F(WipeTransitionTest, EachFrameDrawsItsKernel) {
  using Draw = std::function<void(CBuffer* f, CBuffer* c, CBuffer* b, const uint8_t* mask)>;
  struct Case {
    int32_t code;
    uint32_t elapsed;
    Draw draw;
  } cases[] = {
      {6, 500, [](CBuffer* f, CBuffer* c, CBuffer* b, const uint8_t*) { AlphaFade(f, c, b, 128 / 256.0f); }},
      {7, 250,
       [](CBuffer* f, CBuffer* c, CBuffer* b, const uint8_t* m) { RuleDissolve(f, c, b, m, 1024, 600, 256 / 512.0f); }},
      {7, 499,
       [](CBuffer* f, CBuffer* c, CBuffer* b, const uint8_t* m) { RuleDissolve(f, c, b, m, 1024, 600, 510 / 512.0f); }},
      {24, 600,
       [](CBuffer* f, CBuffer* c, CBuffer* b, const uint8_t*) { IrisWipe(int(153.0f * (593.0f / 255.0f)), f, b, c); }},
      {24, 0, [](CBuffer* f, CBuffer* c, CBuffer* b, const uint8_t*) { IrisWipe(2, f, b, c); }},
      {25, 400, [](CBuffer* f, CBuffer* c, CBuffer* b, const uint8_t*) { QuadWipe(f, b, c, 102 / 256.0f); }},
      {25, 0, [](CBuffer* f, CBuffer* c, CBuffer* b, const uint8_t*) { QuadWipe(f, b, c, 1 / 256.0f); }},
      {26, 200, [](CBuffer* f, CBuffer* c, CBuffer* b, const uint8_t*) { ClockWipe(f, b, c, 51 / 255.0f); }},
      {26, 999, [](CBuffer* f, CBuffer* c, CBuffer* b, const uint8_t*) { ClockWipe(f, b, c, 255 / 255.0f); }},
      {27, 800, [](CBuffer* f, CBuffer* c, CBuffer* b, const uint8_t*) { SplitWipeV(f, b, c, 204 / 255.0f); }},
      {28, 0, [](CBuffer* f, CBuffer* c, CBuffer* b, const uint8_t*) { SplitWipeH(f, b, c, 1 / 255.0f); }},
      {28, 500, [](CBuffer* f, CBuffer* c, CBuffer* b, const uint8_t*) { SplitWipeH(f, b, c, 128 / 255.0f); }},
      {31, 750, [](CBuffer* f, CBuffer* c, CBuffer* b, const uint8_t*) { BlockDissolve(f, b, c, 192 / 256.0f); }},
      {31, 0, [](CBuffer* f, CBuffer* c, CBuffer* b, const uint8_t*) { BlockDissolve(f, b, c, 0.0f); }},
      {37, 300,
       [](CBuffer* f, CBuffer* c, CBuffer* b, const uint8_t*) {
         CopyBufferRect(f, 0, 0, 1024, 600, b, 0, 0);
         DotsWipe(f, c, 76 / 256.0f);
       }},
      {80, 999, [](CBuffer* f, CBuffer* c, CBuffer* b, const uint8_t*) { AlphaFade(f, c, b, 255 / 256.0f); }},
  };
  const uint32_t start = 0xFFFFFE00u;  // across the clock's wrap
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.code << " at " << c.elapsed);
    s_Calls = Recorded{};
    ShowOld();
    Picture want = Snapshot(g_pVsFront), clean = Snapshot(g_pVsClean), base = Snapshot(g_pVsBase);
    View f(want), oldView(clean), newView(base);
    c.draw(&f.buffer, &oldView.buffer, &newView.buffer, m_Plane.data());
    Platform().SetNow(start);
    Start(c.code, 1000, static_cast<int32_t>(start));
    Platform().SetNow(start + c.elapsed);
    EXPECT_EQ(RunFrameEffects(), 1);
    EXPECT_EQ(Difference(Snapshot(g_pVsFront), want), "");
    EXPECT_EQ(Difference(Snapshot(g_pVsClean), clean), "") << "the old picture is only read";
    EXPECT_EQ(g_EffectQueue[0].nCode, c.code);
    EXPECT_EQ(s_Calls.finished, 0);
    Platform().SetNow(start + 1000);
    EXPECT_EQ(RunFrameEffects(), 1);
    ExpectFinished(base, c.code == 80);
  }
}

// A transition of 1000 ms started at T finishes on the first tick at or
// after T + 1000; the rule dissolve at half of it.
TEST_F(WipeTransitionTest, TimedTransitionsFinishOnTime) {
  struct Case {
    int32_t code;
    uint32_t lastDrawn, finishes;
  } cases[] = {{6, 999, 1000}, {7, 499, 500}, {23, 999, 1000}, {26, 999, 1003}, {37, 999, 1000}, {80, 999, 1500}};
  const uint32_t start = 77;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    s_Calls = Recorded{};
    ShowOld();
    Platform().SetNow(start);
    Start(c.code, 1000, static_cast<int32_t>(start), PND_SLCT, 1);
    for (uint32_t elapsed : {0u, c.lastDrawn / 2, c.lastDrawn}) {
      Platform().SetNow(start + elapsed);
      EXPECT_EQ(RunFrameEffects(), 1);
      EXPECT_EQ(g_EffectQueue[0].nCode, c.code) << elapsed;
    }
    Platform().SetNow(start + c.finishes);
    EXPECT_EQ(RunFrameEffects(), 1);
    ExpectFinished(Snapshot(g_pVsBase), c.code == 80);
    if (c.code == 80) {
      EXPECT_EQ(s_Calls.loadFade, (std::vector<int32_t>{PND_SLCT, 1}));
    }
  }
}

// Durations of 0 and below, skipping and the effects-off setting finish at once.
TEST_F(WipeTransitionTest, TimedTransitionsFinishAtOnce) {
  struct Case {
    int32_t code, duration;
    int skipping, off;
  } cases[] = {{6, 0, 0, 0}, {7, -1, 0, 0}, {23, 1000, 1, 0}, {25, 0, 0, 0}, {31, 1000, 0, 1},
               {37, -1000, 0, 0}, {80, 0, 0, 0}, {80, 1000, 1, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.code << " duration " << c.duration);
    s_Calls = Recorded{};
    s_Calls.skipping = c.skipping;
    s_Calls.effectsOff = c.off;
    ShowOld();
    Start(c.code, c.duration, static_cast<int32_t>(Platform().Now()));
    EXPECT_EQ(RunFrameEffects(), 1);
    ExpectFinished(Snapshot(g_pVsBase), c.code == 80);
  }
}

// Without a mask record the rule dissolve keeps the old picture until it ends.
TEST_F(WipeTransitionTest, RuleDissolveWithoutAMask) {
  g_ppRuleMask = nullptr;
  const Picture old = Snapshot(g_pVsFront);
  Start(7, 1000, static_cast<int32_t>(Platform().Now()));
  EXPECT_EQ(RunFrameEffects(), 1);
  EXPECT_EQ(Difference(Snapshot(g_pVsFront), old), "");
}

TEST_F(WipeTransitionTest, OtherFamiliesAreNotTaken) {
  CBuffer front, clean, base;
  for (int32_t code : {0, 5, 8, 17, 19, 22, 29, 30, 32, 36, 38, 71, 75, 79, 81})
    EXPECT_EQ(RunWipeTransition(code, &front, &clean, &base), -1) << code;
}

}  // namespace
