// The zoom transitions 17 to 22 on the screens: frames at fixed progress
// against the per-pixel model, the finishes (held for 17, 19, 21), the
// shrink's restored rectangle and the progress rules on the headless clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "graphics/effects/effect_queue.h"
#include "graphics/effects/frame_effects.h"
#include "graphics/effects/transition_families.h"
#include "tests/graphics/scene_fixture.h"
#include "tests/graphics/zoom_model.h"

namespace {

constexpr ModelRect kWhole{0, 0, kVsWidth, kVsHeight};
constexpr uint32_t kStart = 0xFFFFFF00u;  // across the clock's wrap
constexpr int32_t kDuration = 1000;

int s_Finished = 0;
int s_Skipping = 0;
int s_EffectsOff = 0;

ModelImage ModelOf(const VirtualScreen* s) { return ::ModelOf(s->m_pBits, kVsWidth, kVsHeight); }

// The rectangle's whole pixels, alpha included, as a restore copies them.
void CopyModelRect(ModelImage& d, const ModelImage& s, ModelRect r) {
  for (int y = r.y; y < r.y + r.h; ++y) std::copy_n(s.At(r.x, y), size_t(r.w) * 4, d.At(r.x, y));
}

// The first tick at or after t * duration / 256.
uint32_t ElapsedFor(int t) { return static_cast<uint32_t>((t * kDuration + 255) / 256); }

class ZoomTransitionTest : public SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    s_Finished = s_Skipping = s_EffectsOff = 0;
    g_SceneCalls.FinishEffect = [] { ++s_Finished; };
    g_SceneCalls.IsSkipping = [] { return s_Skipping; };
    g_SceneCalls.pEffectsOff = &s_EffectsOff;
    ClearEffectQueue();
    FillScreenPatterns();
  }
  void TearDown() override {
    ClearEffectQueue();
    SceneTest::TearDown();
  }
  void Start(int32_t code, int32_t duration = kDuration) {
    Platform().SetNow(kStart);
    SetEffect(code, 0, 0, 0, 0, duration, static_cast<int32_t>(kStart));
  }
  // One tick at `elapsed` ms after the start; 1 when the front changed.
  int TickAt(uint32_t elapsed) {
    Platform().SetNow(kStart + elapsed);
    return RunFrameEffects();
  }
  static std::string Against(const ModelImage& model) { return Difference(Snapshot(g_pVsFront), model.px); }
};

// Frames at t = 0 (drawn as 1), the rounding-sensitive middles and 255.
TEST_F(ZoomTransitionTest, FramesFollowTheProgress) {
  enum From { kOld, kNew };
  struct Case {
    int32_t code;
    int t;
    From from;
    ModelRect source, destination;
    int sn = 0, cs = 128;  // turned codes only
  } cases[] = {
      // 17: factor 255 / (256 - t), the old centre enlarged.
      {17, 0, kOld, kWhole, kWhole},
      {17, 51, kOld, {101, 59, 823, 482}, kWhole},
      {17, 153, kOld, {306, 179, 413, 242}, kWhole},
      {17, 255, kOld, {510, 299, 4, 2}, kWhole},
      // 18: factor 255 / t, the new picture settling.
      {18, 0, kNew, {510, 299, 4, 2}, kWhole},
      {18, 102, kNew, {308, 180, 409, 240}, kWhole},
      {18, 204, kNew, {103, 60, 819, 480}, kWhole},
      {18, 255, kNew, kWhole, kWhole},
      // 20: factor t / 255, the new picture growing over the old.
      {20, 0, kNew, kWhole, {510, 299, 4, 2}},
      {20, 51, kNew, kWhole, {410, 240, 204, 120}},
      {20, 153, kNew, kWhole, {205, 120, 614, 360}},
      {20, 255, kNew, kWhole, kWhole},
      // 21 and 22: turned by t * 360 / 255 degrees.
      {21, 0, kOld, kWhole, kWhole, 3, 127},
      {21, 51, kOld, {101, 59, 823, 482}, kWhole, 121, 39},
      {21, 102, kOld, {203, 119, 618, 362}, kWhole, 75, -103},
      {21, 204, kOld, {408, 239, 208, 122}, kWhole, -121, 39},
      {22, 51, kNew, {410, 240, 204, 120}, kWhole, 121, 39},
      {22, 153, kNew, {205, 120, 614, 360}, kWhole, -75, -103},
      {22, 255, kNew, kWhole, kWhole, 0, 128},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.code << " at t = " << c.t);
    s_Finished = 0;
    FillPattern(g_pVsFront, 10 + c.t);
    const Picture base = Snapshot(g_pVsBase), clean = Snapshot(g_pVsClean);
    ModelImage model = ModelOf(g_pVsFront);
    const ModelImage from = ModelOf(c.from == kOld ? g_pVsClean : g_pVsBase);
    if (c.code >= 21)
      ModelZoomRotate(model, c.destination, from, c.source, c.sn, c.cs);
    else
      ModelScale(model, c.destination, from, c.source);
    Start(c.code);
    EXPECT_EQ(TickAt(ElapsedFor(c.t)), 1);
    EXPECT_EQ(Against(model), "");
    EXPECT_EQ(Difference(Snapshot(g_pVsBase), base), "");
    EXPECT_EQ(Difference(Snapshot(g_pVsClean), clean), "");
    EXPECT_EQ(g_EffectQueue[0].nCode, c.code);
    EXPECT_EQ(s_Finished, 0);
    ClearEffectQueue();
  }
}

// At t = 256, while skipping, with effects off or without a duration each
// code finishes on that tick: 17 and 21 on the old centre at full zoom, 19 on
// the new picture, both kept and the scene held; the others on the new picture.
TEST_F(ZoomTransitionTest, FinishesByCode) {
  struct When {
    const char* what;
    int skipping, off;
    int32_t duration;
    uint32_t elapsed;
  } whens[] = {
      {"at the end", 0, 0, kDuration, kDuration},
      {"long after", 0, 0, kDuration, 5 * kDuration},
      {"skipping", 1, 0, kDuration, 0},
      {"effects off", 0, 1, kDuration, 0},
      {"no duration", 0, 0, 0, 0},
      {"a negative duration", 0, 0, -5, 0},
  };
  for (int32_t code = 17; code <= 22; ++code) {
    for (const When& w : whens) {
      SCOPED_TRACE(testing::Message() << code << " " << w.what);
      s_Finished = 0;
      s_Skipping = w.skipping;
      s_EffectsOff = w.off;
      m_State.m_bSceneHeld = 0;
      FillPattern(g_pVsFront, 20 + code);
      ModelImage want = ModelOf(g_pVsBase);
      if (code == 17 || code == 21) {
        want = ModelOf(g_pVsFront);
        if (code == 17)
          ModelScale(want, kWhole, ModelOf(g_pVsClean), {510, 299, 4, 2});
        else
          ModelZoomRotate(want, kWhole, ModelOf(g_pVsClean), {510, 299, 4, 2}, 0, 128);
      }
      Start(code, w.duration);
      g_EffectQueue[1] = EffectSlot{68, {1, 2, 3}, {}};
      EXPECT_EQ(TickAt(w.elapsed), 1);
      EXPECT_EQ(Against(want), "");
      EXPECT_EQ(Difference(Snapshot(g_pVsClean), want.px), "");
      const bool held = code == 17 || code == 19 || code == 21;
      EXPECT_EQ(m_State.m_bSceneHeld, held ? 1 : 0);
      EXPECT_EQ(g_EffectQueue[0].nCode, 68) << "popped";
      EXPECT_EQ(s_Finished, 1);
      ClearEffectQueue();
      FillPattern(g_pVsClean, 3);
    }
  }
}

// Each frame of 19 puts the new picture back where the old one was last
// drawn, then draws it smaller; the first frame restores the whole screen.
TEST_F(ZoomTransitionTest, ShrinkRestoresItsLastRectangle) {
  const ModelImage old = ModelOf(g_pVsClean);
  ModelImage want = ModelOf(g_pVsBase);
  ModelScale(want, {103, 60, 819, 480}, old, kWhole);  // t = 51
  Start(19);
  EXPECT_EQ(TickAt(ElapsedFor(51)), 1);
  EXPECT_EQ(Against(want), "");

  want = ModelOf(g_pVsBase);
  ModelScale(want, {308, 180, 409, 240}, old, kWhole);  // t = 153
  EXPECT_EQ(TickAt(ElapsedFor(153)), 1);
  EXPECT_EQ(Against(want), "");

  EXPECT_EQ(TickAt(ElapsedFor(255)), 1);  // factor 0: nothing left of the old picture
  EXPECT_EQ(Against(ModelOf(g_pVsBase)), "");
  EXPECT_EQ(TickAt(kDuration), 1);
  EXPECT_EQ(Against(ModelOf(g_pVsBase)), "");
  EXPECT_EQ(m_State.m_bSceneHeld, 1);
  EXPECT_EQ(s_Finished, 1);
}

// A shrink cut short by a new effect leaves its rectangle: the next shrink
// restores only that, until a finish puts the whole screen back in play.
TEST_F(ZoomTransitionTest, AnInterruptedShrinkKeepsItsRectangle) {
  const ModelImage old = ModelOf(g_pVsClean);
  const ModelRect first{103, 60, 819, 480}, second{308, 180, 409, 240};
  Start(19);
  TickAt(ElapsedFor(51));

  FillPattern(g_pVsFront, 77);
  ModelImage want = ModelOf(g_pVsFront);
  CopyModelRect(want, ModelOf(g_pVsBase), first);
  ModelScale(want, second, old, kWhole);
  Start(19);
  EXPECT_EQ(TickAt(ElapsedFor(153)), 1);
  EXPECT_EQ(Against(want), "");

  // The finish restores the last rectangle only.
  CopyModelRect(want, ModelOf(g_pVsBase), second);
  EXPECT_EQ(TickAt(kDuration), 1);
  EXPECT_EQ(Against(want), "");
  EXPECT_EQ(s_Finished, 1);

  FillPattern(g_pVsClean, 3);  // the held finish kept the front there
  FillPattern(g_pVsFront, 78);
  want = ModelOf(g_pVsBase);
  ModelScale(want, first, old, kWhole);
  Start(19);
  EXPECT_EQ(TickAt(ElapsedFor(51)), 1);
  EXPECT_EQ(Against(want), "") << "after a finish the first frame restores the whole screen";
  s_Skipping = 1;
  TickAt(0);
}

// t = (now - start) * 256 / duration in unsigned arithmetic: frames up to
// the tick before the duration, the finish on the first tick at or after it.
TEST_F(ZoomTransitionTest, FinishesOnTheFirstTickAtTheDuration) {
  struct Case {
    uint32_t elapsed;
    bool finished;
  } cases[] = {{0, false},   {3, false},   {500, false}, {996, false},
               {999, false}, {1000, true}, {1001, true}, {2000, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.elapsed);
    s_Finished = 0;
    Start(18);
    EXPECT_EQ(TickAt(c.elapsed), 1);
    EXPECT_EQ(s_Finished, c.finished ? 1 : 0);
    EXPECT_EQ(g_EffectQueue[0].nCode, c.finished ? 0 : 18);
    ClearEffectQueue();
  }
}

TEST_F(ZoomTransitionTest, OtherCodesAreNotTaken) {
  const Picture front = Snapshot(g_pVsFront);
  for (int32_t code : {16, 23}) {
    SetEffect(code, 0, 0, 0, 0, kDuration, 0);
    CBuffer view;
    SetupBufferHeader(&view, kVsWidth, kVsHeight, 32, g_pVsFront->m_pBits);
    EXPECT_EQ(RunZoomTransition(code, &view, &view, &view), -1);
    EXPECT_EQ(Difference(Snapshot(g_pVsFront), front), "");
  }
}

}  // namespace
