// The raster waves: their kept amplitude, index and phase, the pictures they
// make of the base screen in the scene view, and their steps by the scene's
// raster phase.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <numbers>

#include "graphics/effects/raster_wave.h"
#include "graphics/scene/sprite_draw.h"
#include "graphics/scene/sprite_views.h"
#include "tests/graphics/scene_fixture.h"

namespace {

int Table(int k) { return static_cast<int>(std::lround(32 + 32 * std::sin(2 * std::numbers::pi * k / 64))); }

uint8_t* At(Picture& p, int x, int y) { return &p[(static_cast<size_t>(y) * kVsWidth + x) * 4]; }

// Every row of the base screen one colour of its own, so that which source
// row a destination row shows can be read off it.
void FillRows(VirtualScreen* s) {
  for (int y = 0; y < kVsHeight; ++y)
    for (int x = 0; x < kVsWidth; ++x) {
      uint8_t* p = s->m_pBits + (static_cast<size_t>(y) * kVsWidth + x) * 4;
      p[0] = static_cast<uint8_t>(y);
      p[1] = static_cast<uint8_t>(0x5A ^ (y >> 8));
      p[2] = static_cast<uint8_t>(x);
      p[3] = static_cast<uint8_t>(y * 7);
    }
}

class RasterWaveTest : public SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    RasterWave() = RasterWaveState{};
    FillPattern(g_pVsBase, 1);
    FillPattern(g_pVsScene, 2);
    MakeScreenView(g_pVsBase->m_pBits, &m_Base);
  }
  void TearDown() override {
    RasterWave() = RasterWaveState{};
    SceneTest::TearDown();
  }
  // The horizontal wave of the base over `scene` at the wave's state.
  Picture WaveH(Picture scene) {
    const Picture base = Snapshot(g_pVsBase);
    const RasterWaveState& w = RasterWave();
    for (int y = 0; y < kVsHeight; ++y) {
      const int k = (2 * w.nIndex + y) % 127 / 2;  // entry 63 has one row
      const int shift = (Table(k) - 32) * w.nAmplitude / 64 / 2;
      for (int x = 0; x < kVsWidth; ++x) {
        const int from = x + shift;
        uint8_t* d = At(scene, x, y);
        if (from >= 0 && from < kVsWidth) {
          std::memcpy(d, &base[(static_cast<size_t>(y) * kVsWidth + from) * 4], 4);
        } else {
          std::memset(d, 0, 4);
        }
      }
    }
    return scene;
  }
  CBuffer m_Base;
};

TEST_F(RasterWaveTest, SineTable) {
  const int given[][2] = {{0, 32}, {16, 64}, {32, 32}, {48, 0}, {64, 32}};
  for (const auto& g : given) EXPECT_EQ(RasterSine(g[0]), g[1]) << g[0];
  for (int k = 0; k <= 64; ++k) EXPECT_EQ(RasterSine(k), Table(k)) << k;
}

// Reset, grow by 2 a step up to 64, stop by -4 + 2 a step, limits -2..64; the
// index steps round 0..63.
TEST_F(RasterWaveTest, HorizontalAmplitudeAndIndex) {
  struct Case {
    int32_t amplitude;
    int index, mode, advance;
    int32_t wantAmplitude;
    int wantIndex, result;
  } cases[] = {
      {50, 9, kRasterReset, 1, 2, 1, 0},    {50, 9, kRasterReset, 0, 0, 0, 0},  {10, 5, kRasterRun, 1, 12, 6, 0},
      {64, 63, kRasterRun, 1, 64, 0, 0},    {90, 7, kRasterRun, 0, 64, 7, 0},   {-9, 7, kRasterRun, 1, 0, 8, 0},
      {64, 7, kRasterStop, 1, 62, 8, 0},    {2, 7, kRasterStop, 1, 0, 8, 1},    {0, 7, kRasterStop, 1, 0, 8, 1},
      {4, 7, kRasterStop, 0, 0, 7, 1},      {2, 7, kRasterStop, 0, -2, 7, 1},  {6, 7, kRasterStop, 0, 2, 7, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.amplitude << "/" << c.index << " mode " << c.mode << " advance " << c.advance);
    RasterWave().nAmplitude = c.amplitude;
    RasterWave().nIndex = c.index;
    EXPECT_EQ(RasterWaveH(&m_Base, c.mode, c.advance), c.result);
    EXPECT_EQ(RasterWave().nAmplitude, c.wantAmplitude);
    EXPECT_EQ(RasterWave().nIndex, c.wantIndex);
  }
}

TEST_F(RasterWaveTest, StoppingFromFullAmplitudeTakes32Steps) {
  RasterWave().nAmplitude = 64;
  for (int step = 1; step < 32; ++step) ASSERT_EQ(RasterWaveH(&m_Base, kRasterStop, 1), 0) << step;
  EXPECT_EQ(RasterWaveH(&m_Base, kRasterStop, 1), 1);
  EXPECT_EQ(RasterWave().nAmplitude, 0);
}

// Rows move left where the table is above 32 and right where it is below, by
// up to 16 pixels; the first rows across the table's wrap.
TEST_F(RasterWaveTest, HorizontalWaveShiftsRows) {
  struct Case {
    int32_t amplitude;
    int index, advance;
  } cases[] = {{62, 60, 0}, {64, 0, 0}, {30, 16, 0}, {0, 5, 0}, {-2, 40, 0}, {60, 63, 1}, {64, 61, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.amplitude << "/" << c.index << " advance " << c.advance);
    FillPattern(g_pVsScene, 3 + c.index);
    RasterWave().nAmplitude = c.amplitude;
    RasterWave().nIndex = c.index;
    const Picture scene = Snapshot(g_pVsScene);
    RasterWaveH(&m_Base, kRasterRun, c.advance);
    // Drawn at the state after the step.
    EXPECT_EQ(Difference(Snapshot(g_pVsScene), WaveH(scene)), "");
  }
  // The widest shift is 16 pixels, at entry 16 (left) and entry 48 (right).
  RasterWave().nAmplitude = 64;
  RasterWave().nIndex = 16;
  RasterWaveH(&m_Base, kRasterRun, 0);
  const Picture base = Snapshot(g_pVsBase), scene = Snapshot(g_pVsScene);
  EXPECT_EQ(std::memcmp(&scene[0], &base[16 * 4], 3), 0);
  RasterWave().nIndex = 48;
  RasterWaveH(&m_Base, kRasterRun, 0);
  const Picture right = Snapshot(g_pVsScene);
  EXPECT_EQ(std::memcmp(&right[16 * 4], &base[0], 3), 0);
  EXPECT_EQ(right[15 * 4] | right[15 * 4 + 1] | right[15 * 4 + 2] | right[15 * 4 + 3], 0);
}

// Bands of ten rows lose or gain up to two rows by their phase; bands of equal
// change are scaled as one, never across phase 16 from below or past 32.
TEST_F(RasterWaveTest, VerticalWaveRescalesBands) {
  FillRows(g_pVsBase);
  const Picture base = Snapshot(g_pVsBase);
  for (int phase : {0, 5, 16, 31, 32, 40}) {
    SCOPED_TRACE(phase);
    FillPattern(g_pVsScene, 7 + phase);
    Picture want = Snapshot(g_pVsScene);
    RasterWave().nPhaseV = phase;
    int p = phase > 32 ? 0 : phase, y = 0;
    for (int band = 0; band < 60;) {
      const int first = band, start = p, squeeze = (Table(2 * p) - 32) / 16;
      int n = 0;
      for (bool end = false; !end;) {
        ++n;
        ++band;
        end = p == 32 || (start < 16 && p == 16);
        p = p == 32 ? 0 : p + 1;
        end = end || band == 60 || (Table(2 * p) - 32) / 16 != squeeze;
      }
      const int rows = std::min(n * (10 - squeeze), kVsHeight - y), sourceRows = n * 10;
      for (int j = 0; j < rows; ++j) {
        const int from = first * 10 + static_cast<int>(static_cast<double>(j) * sourceRows / rows + 0.5);
        for (int x = 0; x < kVsWidth; ++x)
          std::memcpy(At(want, x, y + j), &base[(static_cast<size_t>(from) * kVsWidth + x) * 4], 3);
      }
      y += rows;
    }
    if (phase == 0) {
      EXPECT_LT(y, kVsHeight) << "rows below the last band stay as they were";
    }
    EXPECT_EQ(RasterWaveV(&m_Base, kRasterRun, 1), 0);
    EXPECT_EQ(Difference(Snapshot(g_pVsScene), want), "");
    EXPECT_EQ(RasterWave().nPhaseV, (phase > 32 ? 0 : phase) + 1);
  }
  // Stopping ends at once; amplitude and index go back as the mode says.
  RasterWave() = RasterWaveState{30, 9, 4};
  EXPECT_EQ(RasterWaveV(&m_Base, kRasterStop, 0), 1);
  EXPECT_EQ(RasterWave().nAmplitude, 0);
  EXPECT_EQ(RasterWave().nIndex, 9);
  EXPECT_EQ(RasterWave().nPhaseV, 4);
  RasterWave() = RasterWaveState{90, 9, 4};
  EXPECT_EQ(RasterWaveV(&m_Base, kRasterRun, 0), 0);
  EXPECT_EQ(RasterWave().nAmplitude, 64);
  EXPECT_EQ(RasterWaveV(&m_Base, kRasterReset, 0), 0);
  EXPECT_EQ(RasterWave().nAmplitude, 0);
  EXPECT_EQ(RasterWave().nIndex, 0);
}

// Phase 1 starts the wave over and runs on as 2; phase 3 stops it and the
// phase becomes 0 when it has died out.
TEST_F(RasterWaveTest, ScreenStepsFollowTheRasterPhase) {
  RasterWave() = RasterWaveState{40, 20, 0};
  m_State.m_nRasterPhase = 1;
  VsRasterWaveH(g_pVsBase, 1);
  EXPECT_EQ(m_State.m_nRasterPhase, 2);
  EXPECT_EQ(RasterWave().nAmplitude, 2);
  EXPECT_EQ(RasterWave().nIndex, 1);
  for (int i = 0; i < 40; ++i) VsRasterWaveH(g_pVsBase, 1);
  EXPECT_EQ(RasterWave().nAmplitude, 64);
  m_State.m_nRasterPhase = 3;
  int steps = 0;
  while (m_State.m_nRasterPhase == 3 && steps < 100) {
    VsRasterWaveH(g_pVsBase, 1);
    ++steps;
  }
  EXPECT_EQ(steps, 32);
  EXPECT_EQ(m_State.m_nRasterPhase, 0);

  m_State.m_nRasterPhase = 1;
  VsRasterWaveV(g_pVsBase, 1);
  EXPECT_EQ(m_State.m_nRasterPhase, 2);
  VsRasterWaveV(g_pVsBase, 1);
  EXPECT_EQ(m_State.m_nRasterPhase, 2);
  m_State.m_nRasterPhase = 3;
  VsRasterWaveV(g_pVsBase, 1);
  EXPECT_EQ(m_State.m_nRasterPhase, 0);
}

// The carry step draws the wave of the scene's kind into the scene screen,
// and nothing for another kind.
TEST_F(RasterWaveTest, CarryStepRunsTheWaveOfItsKind) {
  FillRows(g_pVsBase);
  for (int kind : {0, 1, 2}) {
    SCOPED_TRACE(kind);
    RasterWave() = RasterWaveState{64, 10, 7};
    m_State.m_nRasterPhase = 2;
    m_State.m_nRasterKind = kind;
    FillPattern(g_pVsScene, 30);
    const Picture before = Snapshot(g_pVsScene);
    if (kind == 0) RasterWaveH(&m_Base, kRasterRun, 0);
    if (kind == 1) RasterWaveV(&m_Base, kRasterRun, 0);
    const Picture want = Snapshot(g_pVsScene);
    std::memcpy(g_pVsScene->m_pBits, before.data(), before.size());
    CarryBaseToScene(0);
    EXPECT_EQ(Difference(Snapshot(g_pVsScene), want), "");
    if (kind < 2) {
      EXPECT_NE(Difference(want, before), "");
    }
  }
}

// Without screens the state still steps and nothing is drawn.
TEST_F(RasterWaveTest, MissingPicturesDrawNothing) {
  CBuffer empty;
  RasterWave() = RasterWaveState{64, 3, 2};
  const Picture scene = Snapshot(g_pVsScene);
  EXPECT_EQ(RasterWaveH(&empty, kRasterStop, 1), 0);
  EXPECT_EQ(RasterWave().nAmplitude, 62);
  EXPECT_EQ(RasterWaveV(&empty, kRasterRun, 1), 0);
  EXPECT_EQ(RasterWave().nPhaseV, 3);
  m_State.m_nRasterPhase = 3;
  VsRasterWaveV(nullptr, 1);
  EXPECT_EQ(m_State.m_nRasterPhase, 0);
  EXPECT_EQ(Difference(Snapshot(g_pVsScene), scene), "");
}

}  // namespace
