// The two-halves transitions (29, 30, 32 to 36) on the headless clock: the
// old picture into the effect over the first half of the progress, the new
// one out of it over the second, the finish at half the duration.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "graphics/effects/effect_queue.h"
#include "graphics/effects/frame_effects.h"
#include "graphics/effects/halves_kernels.h"
#include "graphics/effects/transition_families.h"
#include "platform/system/random.h"
#include "tests/graphics/scene_fixture.h"

namespace {

using Kernel = void (*)(CBuffer*, const CBuffer*, float);

struct Family {
  int32_t code;
  Kernel kernel;
};
const Family kFamily[] = {{29, MosaicFx},  {30, HBlurFx},     {32, SineWaveFx}, {33, CollapseV},
                          {34, CollapseH}, {35, NoiseSmear}, {36, NoiseSmear2}};

class TransitionsHalvesTest : public SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    g_SceneCalls.FinishEffect = [] { ++s_nFinished; };
    g_SceneCalls.IsSkipping = [] { return s_nSkipping; };
    g_SceneCalls.pEffectsOff = &s_nEffectsOff;
    s_nFinished = s_nSkipping = s_nEffectsOff = 0;
    ClearEffectQueue();
    ResetSineWavePhase();
  }
  void TearDown() override {
    ClearEffectQueue();
    ResetSineWavePhase();
    SceneTest::TearDown();
  }
  // The kernel's frame over a copy of the front screen, from its state at
  // the frame's start (the sine phase at 0, the random sequence seeded).
  static Picture Frame(Kernel kernel, const VirtualScreen* from, float t) {
    Picture out = Snapshot(g_pVsFront), source = Snapshot(from);
    CBuffer d, s;
    SetupBufferHeader(&d, kVsWidth, kVsHeight, 32, out.data());
    SetupBufferHeader(&s, kVsWidth, kVsHeight, 32, source.data());
    ResetSineWavePhase();
    plat::SeedRandom(77);
    kernel(&d, &s, t);
    ResetSineWavePhase();
    plat::SeedRandom(77);
    return out;
  }
  static int s_nFinished, s_nSkipping, s_nEffectsOff;
};
int TransitionsHalvesTest::s_nFinished, TransitionsHalvesTest::s_nSkipping, TransitionsHalvesTest::s_nEffectsOff;

// t2 = 2 * (elapsed * 512 / duration): below 256 the old picture at t2/256,
// then the new one at (512 - t2)/256, and the end at 512.
TEST_F(TransitionsHalvesTest, FramesFollowTheDoubledProgress) {
  struct Step {
    uint32_t elapsed;
    bool fromOld;
    float t;  // < 0: finished
  } steps[] = {
      {0, true, 0.0f},          {100, true, 102.0f / 256},  {249, true, 254.0f / 256}, {250, false, 1.0f},
      {251, false, 1.0f},       {400, false, 104.0f / 256}, {499, false, 2.0f / 256},   {500, false, -1.0f},
  };
  const uint32_t start = 0xFFFFFF00u;  // across the clock's wrap
  for (const Family& f : kFamily) {
    for (const Step& s : steps) {
      SCOPED_TRACE(testing::Message() << f.code << " at " << s.elapsed);
      s_nFinished = 0;
      FillPattern(g_pVsClean, 1 + f.code);
      FillPattern(g_pVsBase, 2 + f.code);
      FillPattern(g_pVsFront, 3 + s.elapsed);
      const Picture clean = Snapshot(g_pVsClean), base = Snapshot(g_pVsBase);
      Platform().SetNow(start);
      SetEffect(f.code, 0, 0, 1024, 600, 1000, static_cast<int32_t>(start));
      Platform().SetNow(start + s.elapsed);
      const Picture want = s.t < 0 ? base : Frame(f.kernel, s.fromOld ? g_pVsClean : g_pVsBase, s.t);
      EXPECT_EQ(RunFrameEffects(), 1);
      EXPECT_EQ(Difference(Snapshot(g_pVsFront), want), "");
      EXPECT_EQ(Difference(Snapshot(g_pVsBase), base), "");
      if (s.t < 0) {
        EXPECT_EQ(Difference(Snapshot(g_pVsClean), base), "");
        EXPECT_EQ(s_nFinished, 1);
        EXPECT_EQ(g_EffectQueue[0].nCode, 0);
      } else {
        EXPECT_EQ(Difference(Snapshot(g_pVsClean), clean), "");
        EXPECT_EQ(s_nFinished, 0);
        EXPECT_EQ(g_EffectQueue[0].nCode, f.code);
      }
    }
  }
}

// Skipping, effects off, and durations of 0 or below end on the first tick.
TEST_F(TransitionsHalvesTest, FinishAtOnce) {
  struct Case {
    const char* what;
    int skipping, off;
    int32_t duration;
  } cases[] = {{"skipping", 1, 0, 1000}, {"effects off", 0, 1, 1000}, {"no duration", 0, 0, 0}, {"negative", 0, 0, -5}};
  for (const Family& f : kFamily) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << f.code << " " << c.what);
      s_nFinished = 0;
      s_nSkipping = c.skipping;
      s_nEffectsOff = c.off;
      FillPattern(g_pVsBase, 9 + f.code);
      const Picture base = Snapshot(g_pVsBase);
      SetEffect(f.code, 0, 0, 1024, 600, c.duration, static_cast<int32_t>(Platform().Now()));
      EXPECT_EQ(RunFrameEffects(), 1);
      EXPECT_EQ(Difference(Snapshot(g_pVsFront), base), "");
      EXPECT_EQ(Difference(Snapshot(g_pVsClean), base), "");
      EXPECT_EQ(s_nFinished, 1);
      EXPECT_EQ(g_EffectQueue[0].nCode, 0);
    }
  }
}

// The sine wave's phase runs on over the frames and starts over at the finish.
TEST_F(TransitionsHalvesTest, SineWaveFinishResetsItsPhase) {
  SetEffect(32, 0, 0, 1024, 600, 1000, static_cast<int32_t>(Platform().Now()));
  for (int frame = 1; frame <= 3; ++frame) {
    Platform().SetNow(Platform().Now() + 50);
    RunFrameEffects();
    EXPECT_FLOAT_EQ(SineWavePhase(), 0.1f * frame);
  }
  Platform().SetNow(Platform().Now() + 400);
  RunFrameEffects();
  EXPECT_EQ(g_EffectQueue[0].nCode, 0);
  EXPECT_EQ(SineWavePhase(), 0.0f);
}

TEST_F(TransitionsHalvesTest, OtherCodesAreNotOfTheFamily) {
  CBuffer front, clean, base;
  VsMakeView(g_pVsFront, &front);
  VsMakeView(g_pVsClean, &clean);
  VsMakeView(g_pVsBase, &base);
  FillPattern(g_pVsFront, 5);
  const Picture before = Snapshot(g_pVsFront);
  for (int32_t code : {0, 6, 28, 31, 37, 38, 80}) {
    SetEffect(code, 0, 0, 1024, 600, 1000, 0);
    EXPECT_EQ(RunHalvesTransition(code, &front, &clean, &base), -1) << code;
    EXPECT_EQ(g_EffectQueue[0].nCode, code);
  }
  EXPECT_EQ(Difference(Snapshot(g_pVsFront), before), "");
}

}  // namespace
