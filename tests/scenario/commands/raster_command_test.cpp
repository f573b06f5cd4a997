// `raster` run from scripts: the phase and kind it sets, and the wait of the
// stop for the wave to die down.
#include <gtest/gtest.h>

#include <string>

#include "graphics/effects/effect_queue.h"
#include "graphics/effects/raster_wave.h"
#include "scenario/message/pending.h"
#include "tests/scenario/picture_test_fixture.h"

namespace {

class RasterCommandTest : public PictureTest {
 protected:
  void SetUp() override {
    PictureTest::SetUp();
    MakeScreens();
    ASSERT_EQ(CreateEngineRecords(), 1);
    ClearEffectQueue();
    RasterWave() = RasterWaveState{};
    g_nSkipState = 1;
  }
  void TearDown() override {
    RasterWave() = RasterWaveState{};
    ClearEffectQueue();
    PictureTest::TearDown();
  }
  void ShowBackground() {
    WritePicture("p", 8, 8);
    RunLines("spr(2)\nbgon(\"p\",0,0)");
    m_Core.m_bSceneHeld = 0;  // as after the update that shows it
  }
  // Runs the line; the milliseconds it took.
  uint32_t Timed(const std::string& line) {
    const uint32_t start = Platform().Now();
    RunLines(line);
    return Platform().Now() - start;
  }
};

// 1 horizontal, 2 vertical, other values on with the kind as it was; none waits.
TEST_F(RasterCommandTest, StartsTheWaveOfItsKind) {
  struct Case {
    const char* line;
    int kindBefore, phase, kind;
  } cases[] = {
      {"raster(1)", 1, 1, 0}, {"raster(2)", 0, 1, 1}, {"raster(5)", 1, 1, 1},
      {"raster(-3)", 0, 1, 0}, {"raster(5)", 0, 1, 0},
  };
  ShowBackground();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    m_Core.m_nRasterPhase = 2;
    m_Core.m_nRasterKind = c.kindBefore;
    EXPECT_EQ(Timed(c.line), 0u);
    EXPECT_EQ(m_Core.m_nRasterPhase, c.phase);
    EXPECT_EQ(m_Core.m_nRasterKind, c.kind);
    EXPECT_EQ(g_nPending, 0);
  }
}

// With no background nothing would run the wave down: the stop only stills it.
TEST_F(RasterCommandTest, StopWithoutBackgroundEndsAtOnce) {
  RasterWave() = RasterWaveState{64, 20, 5};
  m_Core.m_nRasterPhase = 2;
  EXPECT_EQ(Timed("raster(0)"), 0u);
  EXPECT_EQ(m_Core.m_nRasterPhase, 3);
  EXPECT_EQ(RasterWave().nAmplitude, 0);
  EXPECT_EQ(RasterWave().nIndex, 0);
  EXPECT_EQ(RasterWave().nPhaseV, 5);
}

// The stop waits tick by tick (ticks more than 32 ms apart) until the wave
// has died down: 32 steps from full amplitude, one once skipping has stilled
// it or for the vertical wave; never the 151 ticks of a wave that never ends.
TEST_F(RasterCommandTest, StopWaitsForTheWaveToDieDown) {
  struct Case {
    const char* what;
    int skip, kind;
    uint32_t atLeast, below;  // ms
  } cases[] = {
      {"horizontal", 1, 0, 32 * 33, 100 * 33}, {"horizontal while skipping", 8, 0, 33, 5 * 33},
      {"vertical", 1, 1, 33, 5 * 33},
  };
  ShowBackground();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    g_nSkipState = c.skip;
    RasterWave() = RasterWaveState{64, 20, 5};
    m_Core.m_nRasterPhase = 2;
    m_Core.m_nRasterKind = c.kind;
    const uint32_t took = Timed("raster(0)");
    EXPECT_EQ(m_Core.m_nRasterPhase, 0);
    EXPECT_GE(took, c.atLeast);
    EXPECT_LT(took, c.below);
    EXPECT_EQ(RasterWave().nAmplitude, 0);
  }
  // A held scene runs no wave: the wait gives up after its ticks.
  m_Core.m_bSceneHeld = 1;
  g_nSkipState = 1;
  m_Core.m_nRasterPhase = 2;
  EXPECT_GE(Timed("raster(0)"), 151u * 33);
  EXPECT_EQ(m_Core.m_nRasterPhase, 3);
}

}  // namespace
