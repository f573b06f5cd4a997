// The falling-particle layer: its tables, the spawn points, starting and
// queueing, the two motion rules, the fade and the drawing of each frame.
#include "graphics/scene/fall_layer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "graphics/image/bitmap_loaders.h"
#include "graphics/picture/buffer.h"
#include "tests/graphics/scene_fixture.h"

namespace {

// The alpha is 0, so any particle pixel drawn over the background differs from it.
constexpr Colour kBackground{10, 20, 30, 0};

// Each frame gets its own colour, so a drawn pixel tells which frame it came from.
Colour FrameColour(int f) { return {uint8_t(f), uint8_t(100 + f), uint8_t(200 - f), 255}; }

// A particle image whose frames are each one opaque colour: frame f is
// {f, 100 + f, 200 - f}.
OwnedBuffer FramedImage(const FallImage& image) {
  // Frames are stacked vertically, frameHeight rows each, so row y belongs to frame y /
  // frameHeight.
  OwnedBuffer picture(new CBuffer);
  EXPECT_EQ(picture->Create(CBuffer::kModeHeap, image.frameWidth, image.frameHeight * image.frames),
            CBuffer::kCreateOk);
  for (int y = 0; y < picture->Height(); ++y)
    for (int x = 0; x < picture->Width(); ++x) {
      const int f = y / image.frameHeight;
      const Colour c = FrameColour(f);
      std::memcpy(picture->Pixel(x, y), &c, 4);
    }
  return picture;
}

// The view is a 32-bit buffer header over m_Screen's own pixels. Init is handed the effects-off
// flag, and the MMX flag stays 0.
class FallLayerTest : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    ASSERT_EQ(m_Fall.Init(&m_nEffectsOff), 1);
    m_Screen = Filled(kBackground);
    SetupBufferHeader(&m_View, kVsWidth, kVsHeight, 32, m_Screen.data());
    m_View.m_pMmxFlag = &m_nMmx;
  }
  void TearDown() override {
    m_Fall.Free();
    HeadlessTest::TearDown();
  }

  // In place: the view keeps pointing at these pixels.
  void ClearScreen() {
    const Picture clear = Filled(kBackground);
    std::copy(clear.begin(), clear.end(), m_Screen.begin());
  }

  // Starts `type` with test images and one particle left, of the size given.
  FallParticle& OnlyParticle(int type, int big, int x, int y) {
    // Start sets the type's sizes and frames before the images are swapped for framed ones. Index
    // 0 is a big particle and kFallBigCount the first small one. The returned reference points
    // into the one-element vector, so it holds only while that vector is unchanged.
    m_Fall.CreateParticles();
    m_Fall.Start(type);
    for (int b = 0; b < 2; ++b) (b ? m_Fall.m_pcPixBig : m_Fall.m_pcPix)[type] = FramedImage(kFallImages[b][type]);
    FallParticle p = m_Fall.m_Particles[big ? 0 : kFallBigCount];
    p.x = p.spawnX = x;
    p.y = p.spawnY = y;
    p.phase = 0;
    p.frame = 0;
    m_Fall.m_Particles.assign(1, p);
    return m_Fall.m_Particles[0];
  }

  CFall m_Fall;
  int m_nEffectsOff = 0;
  int m_nMmx = 0;
  Picture m_Screen;
  CBuffer m_View;
};

}  // namespace

// There are 65 entries, k from 0 through 64, each the rounded value of 32 + 32 sin(2πk/64), so
// both ends are 32.
TEST(FallTables, SwayIsOneTurnOfASineAroundThirtyTwo) {
  for (int k = 0; k <= 64; ++k)
    EXPECT_EQ(kFallSway[k], std::lround(32 + 32 * std::sin(2 * M_PI * k / 64))) << k;
}

// Small frames are 16 wide and big ones 24, and both sizes have the same frame count per type, so
// one frame index serves both.
TEST(FallTables, ImagesTellFramesApart) {
  for (int type = 0; type < kFallTypeCount; ++type) {
    EXPECT_EQ(kFallImages[0][type].frameWidth, 16);
    EXPECT_EQ(kFallImages[1][type].frameWidth, 24);
    EXPECT_EQ(kFallImages[0][type].frames, kFallImages[1][type].frames);
  }
  EXPECT_EQ(kFallImages[0][CFall::kPetals].frames, 16);
  EXPECT_EQ(kFallImages[1][CFall::kRain].frameHeight, 128);
}

// The carried pictures hold every frame the table asks of them.
TEST_F(FallLayerTest, TheCarriedImagesHaveTheTablesSizes) {
  for (int big = 0; big < 2; ++big)
    for (int type = 0; type < kFallTypeCount; ++type) {
      const CBuffer* image = (big ? m_Fall.m_pcPixBig : m_Fall.m_pcPix)[type].get();
      const FallImage& want = kFallImages[big][type];
      ASSERT_NE(image, nullptr) << want.name;
      EXPECT_EQ(image->Width(), want.frameWidth) << want.name;
      EXPECT_EQ(image->Height(), want.frameHeight * want.frames) << want.name;
    }
}

// The expected starts put every particle at or above the top edge, its y a negated remainder
// modulo 600, with a phase from 0 to 64. The first sixteen particles are big.
TEST_F(FallLayerTest, ParticlesStartAtTheirSpawnPoints) {
  struct Case {
    int i, big, x, y, phase;
  } cases[] = {
      {0, 1, 32, -32, 38},          {1, 1, 96, -(1102 % 600), 7719 % 65},
      {15, 1, 992, -(17066 % 600), 15921 % 65},
      {16, 0, 10, -(7578 % 600), 8945 % 65},
      {63, 0, 997, -(7719 % 600), 1102 % 65},
  };
  ASSERT_EQ(m_Fall.m_Particles.size(), size_t{kFallParticleCount});
  for (const Case& c : cases) {
    const FallParticle& p = m_Fall.m_Particles[c.i];
    EXPECT_EQ(p.big, c.big) << c.i;
    EXPECT_EQ(p.x, c.x) << c.i;
    EXPECT_EQ(p.spawnX, c.x) << c.i;
    EXPECT_EQ(p.y, c.y) << c.i;
    EXPECT_EQ(p.spawnY, c.y) << c.i;
    EXPECT_EQ(p.phase, c.phase) << c.i;
    EXPECT_EQ(p.frame, 0) << c.i;
  }
}

// Arguments outside 0..2 still pick a type: 5 gives snow and -1 gives petals. Each Start puts
// particles back at their spawn points, sets opacity to 255 and clears the queue. Frames are
// handed out round-robin, with big and small particles counted separately.
TEST_F(FallLayerTest, StartTakesTheTypesSizesAndHandsOutFrames) {
  struct Case {
    int arg, type;
  } cases[] = {{0, CFall::kSnow}, {1, CFall::kRain}, {2, CFall::kPetals}, {5, CFall::kSnow}, {-1, CFall::kPetals}};
  for (const Case& c : cases) {
    m_Fall.m_Particles[3].x = 5000;
    m_Fall.Start(c.arg);
    EXPECT_EQ(m_Fall.m_nType, c.type) << c.arg;
    EXPECT_EQ(m_Fall.m_nState, CFall::kRunning);
    EXPECT_EQ(m_Fall.m_nOpacity, 255);
    EXPECT_EQ(m_Fall.m_nQueuedType, CFall::kNoType);
    EXPECT_EQ(m_Fall.m_Particles[3].x, m_Fall.m_Particles[3].spawnX) << "back to its spawn point";
    for (int i = 0; i < kFallParticleCount; ++i) {
      const FallParticle& p = m_Fall.m_Particles[i];
      const FallImage& image = kFallImages[p.big][c.type];
      EXPECT_EQ(p.width, image.frameWidth);
      EXPECT_EQ(p.height, image.frameHeight);
      // Big and small particles count their frames separately.
      const int nth = p.big ? i : i - kFallBigCount;
      EXPECT_EQ(p.frame, nth % image.frames) << c.arg << " particle " << i;
    }
  }
}

TEST_F(FallLayerTest, FramesAreNotResetWhileOff) {
  // The layer was never started, so ResetFrames leaves this position alone.
  m_Fall.m_Particles[2].x = 777;
  m_Fall.ResetFrames();
  EXPECT_EQ(m_Fall.m_Particles[2].x, 777);
}

// Starting rain during snow's fade-out waits for the fade to end.
TEST_F(FallLayerTest, ATypeStartedWhileFadingOutWaitsForTheFade) {
  m_Fall.Start(CFall::kSnow);
  m_Fall.m_nState = CFall::kFadingOut;
  m_Fall.Start(CFall::kRain);
  EXPECT_EQ(m_Fall.m_nType, CFall::kSnow);
  EXPECT_EQ(m_Fall.m_nQueuedType, CFall::kRain);
  // Each advancing pass takes a quarter off, rounded down: 255 - 63 = 192, then 192 - 48 = 144,
  // and so on to 16 - 4 = 12. That last step ends the fade and starts the queued rain at full
  // opacity.
  const int fade[] = {192, 144, 108, 81, 61, 46, 35, 27, 21, 16};
  for (int want : fade) {
    m_Fall.UpdateDraw(&m_View, 0);  // only advancing passes fade
    m_Fall.UpdateDraw(&m_View, 1);
    EXPECT_EQ(m_Fall.m_nOpacity, want);
    EXPECT_EQ(m_Fall.m_nType, CFall::kSnow);
    EXPECT_EQ(m_Fall.m_nState, CFall::kFadingOut);
  }
  m_Fall.UpdateDraw(&m_View, 1);  // 12 is below the floor
  EXPECT_EQ(m_Fall.m_nType, CFall::kRain);
  EXPECT_EQ(m_Fall.m_nState, CFall::kRunning);
  EXPECT_EQ(m_Fall.m_nOpacity, 255);
  EXPECT_EQ(m_Fall.m_nQueuedType, CFall::kNoType);
}

TEST_F(FallLayerTest, AFadeWithNothingQueuedEndsTheLayer) {
  m_Fall.Start(CFall::kPetals);
  m_Fall.m_nState = CFall::kFadingOut;
  // Eleven advancing passes bring 255 down to 12. With nothing queued the layer then ends at
  // opacity 0 and in the off state.
  for (int i = 0; i < 11; ++i) m_Fall.UpdateDraw(&m_View, 1);
  EXPECT_EQ(m_Fall.m_nOpacity, 0);
  EXPECT_EQ(m_Fall.m_nState, CFall::kOff);
}

// A fresh layer has nothing queued, so a pass never starts snow by itself.
TEST_F(FallLayerTest, AFreshLayerStaysOff) {
  // This layer is never initialised, so it has no particles or images to draw.
  CFall fresh;
  EXPECT_EQ(fresh.m_nQueuedType, CFall::kNoType);
  fresh.m_nState = CFall::kRunning;  // as a drawing pass may find it with opacity 0
  fresh.UpdateDraw(&m_View, 1);
  EXPECT_EQ(fresh.m_nState, CFall::kOff);
  EXPECT_EQ(Difference(m_Screen, Filled(kBackground)), "");
}

// Snow sways one pixel right at sway values 55 and 64, one left at 14 and 0, and not at all from
// 17 to 47. A particle at y 0 or above the top does not sway. Small particles fall 2 a pass and
// big ones 3, and the phase steps by one.
TEST_F(FallLayerTest, DriftSwaysOnlyOnScreenAndFallsByItsSize) {
  struct Case {
    int big, phase, y;
    int dx, dy;
  } cases[] = {
      {0, 0, 10, 0, 2},     // 32: no sway
      {0, 16, 10, 1, 2},    // 64
      {0, 8, 10, 1, 2},     // 55
      {0, 5, 10, 0, 2},     // 47
      {0, 37, 10, 0, 2},    // 17
      {0, 38, 10, -1, 2},   // 14
      {1, 48, 10, -1, 3},   // 0
      {1, 48, 0, 0, 3},     // not yet on screen
      {1, 48, -20, 0, 3},
  };
  for (const Case& c : cases) {
    FallParticle& p = OnlyParticle(CFall::kSnow, c.big, 500, c.y);
    p.phase = c.phase;
    m_Fall.UpdateDraw(&m_View, 1);
    EXPECT_EQ(p.x, 500 + c.dx) << c.phase << "," << c.y;
    EXPECT_EQ(p.y, c.y + c.dy) << c.phase << "," << c.y;
    EXPECT_EQ(p.phase, c.phase + 1);
  }
}

TEST_F(FallLayerTest, PhasesAndFramesWrap) {
  // Phase 64 is the last sway entry and frame 15 the last petal frame, so one pass wraps both to
  // 0.
  FallParticle& p = OnlyParticle(CFall::kPetals, 0, 500, 10);
  p.phase = 64;
  p.frame = 15;
  m_Fall.UpdateDraw(&m_View, 1);
  EXPECT_EQ(p.phase, 0);
  EXPECT_EQ(p.frame, 0);
  m_Fall.UpdateDraw(&m_View, 1);
  EXPECT_EQ(p.phase, 1);
  EXPECT_EQ(p.frame, 1);
}

// Rain moves 24 right a pass; snow at y -100 does not move sideways. A small particle that ends
// beyond x 1024 comes back at x - 16 - 1024, so snow at 1030 becomes -10 and rain from 1010
// reaches 1034 and becomes -6. Snow at 1023 stays put and rain at 990 only moves to 1014.
TEST_F(FallLayerTest, LeavingOnTheRightComesBackOnTheLeft) {
  struct Case {
    int type, x, y, wantX;
  } cases[] = {
      {CFall::kSnow, 1030, -100, 1030 - 16 - 1024},
      {CFall::kSnow, 1023, -100, 1023},
      {CFall::kRain, 1010, 10, 1034 - 16 - 1024},
      {CFall::kRain, 990, 10, 1014},
  };
  for (const Case& c : cases) {
    FallParticle& p = OnlyParticle(c.type, 0, c.x, c.y);
    m_Fall.UpdateDraw(&m_View, 1);
    EXPECT_EQ(p.x, c.wantX) << c.type << "," << c.x;
  }
}

// Below the bottom a particle is out; one fall further it respawns.
TEST_F(FallLayerTest, LeavingAtTheBottomRespawnsOneFallLater) {
  // Snow falls 2 (small) or 3 (big) a pass, and rain 64 or 128 while also moving 24 right. So
  // every case ends below row 600 after one pass, and the next pass puts the particle at its spawn
  // point (200, -40) instead of moving it.
  struct Case {
    int type, big, y;
    int firstY, secondY;  // after one and two passes
  } cases[] = {
      {CFall::kSnow, 0, 599, 601, -40},
      {CFall::kSnow, 1, 598, 601, -40},
      {CFall::kRain, 0, 540, 604, -40},
      {CFall::kRain, 1, 500, 628, -40},
  };
  for (const Case& c : cases) {
    FallParticle& p = OnlyParticle(c.type, c.big, 300, c.y);
    p.spawnX = 200;
    p.spawnY = -40;
    ClearScreen();
    m_Fall.UpdateDraw(&m_View, 1);
    EXPECT_EQ(p.y, c.firstY);
    EXPECT_EQ(p.x, c.type == CFall::kRain ? 324 : 300);
    m_Fall.UpdateDraw(&m_View, 1);
    EXPECT_EQ(p.y, c.secondY);
    EXPECT_EQ(p.x, 200);
    EXPECT_EQ(Difference(m_Screen, Filled(kBackground)), "") << "an out particle is not drawn";
  }
}

// A pass that does not advance only draws: each frame's colour is blended over the background and
// cut to the screen. At x -23 a big 24-wide particle leaves one column, and at -24 it leaves none.
TEST_F(FallLayerTest, EachParticleDrawsItsFrameCutToTheScreen) {
  struct Case {
    int type, big, frame, x, y;
  } cases[] = {
      {CFall::kPetals, 0, 3, 100, 200},  {CFall::kPetals, 1, 15, 500, 10},
      {CFall::kRain, 1, 0, -5, -100},    {CFall::kSnow, 0, 0, 1020, 590},
      {CFall::kSnow, 1, 0, -23, 5},      {CFall::kSnow, 1, 0, -24, 5},  // all cut off
      {CFall::kSnow, 0, 0, 40, -16},
  };
  for (const Case& c : cases) {
    FallParticle& p = OnlyParticle(c.type, c.big, c.x, c.y);
    p.frame = c.frame;
    ClearScreen();
    m_Fall.UpdateDraw(&m_View, 0);
    Picture want = Filled(kBackground);
    BlendRect(want, c.x, c.y, p.width, p.height, FrameColour(c.frame));
    EXPECT_EQ(Difference(m_Screen, want), "") << c.type << " at " << c.x << "," << c.y;
    EXPECT_EQ(p.x, c.x) << "a pass that does not advance does not move";
  }
}

// With the effects-off flag set the particle neither moves nor draws, yet eleven passes still
// finish the fade and turn the layer off.
TEST_F(FallLayerTest, EffectsOffStopsMotionAndDrawingButNotTheFade) {
  FallParticle& p = OnlyParticle(CFall::kSnow, 0, 100, 100);
  m_nEffectsOff = 1;
  m_Fall.UpdateDraw(&m_View, 1);
  EXPECT_EQ(p.y, 100);
  EXPECT_EQ(Difference(m_Screen, Filled(kBackground)), "");
  m_Fall.m_nState = CFall::kFadingOut;
  for (int i = 0; i < 11; ++i) m_Fall.UpdateDraw(&m_View, 1);
  EXPECT_EQ(m_Fall.m_nState, CFall::kOff);
  EXPECT_EQ(p.y, 100);
}

// After Free the particles and images are gone, so a later pass draws nothing.
TEST_F(FallLayerTest, FreeIsSafeTwice) {
  m_Fall.Start(CFall::kSnow);
  m_Fall.Free();
  m_Fall.Free();
  EXPECT_TRUE(m_Fall.m_Particles.empty());
  EXPECT_EQ(m_Fall.m_pcPix[0], nullptr);
  m_Fall.UpdateDraw(&m_View, 1);  // nothing left to move or draw
  EXPECT_EQ(Difference(m_Screen, Filled(kBackground)), "");
}
