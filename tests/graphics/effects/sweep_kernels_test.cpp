// The angular wipes against a per-pixel model of the quadrants' wedges, at
// the progress values where the edge function changes piece or rounds.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "graphics/effects/wipe_kernels.h"
#include "tests/graphics/test_picture.h"
#include "tests/graphics/wipe_model.h"

namespace {

// The wedge edge: d * tan(phi) in two single-precision pieces, within 0..512.
int ModelEdge(float phi, int d) {
  float x;
  if (phi <= 45.0f) x = float(d) * phi * 6.6666665f / 300.0f;
  else if (phi < 90.0f) x = float(d) * 512.0f / ((90.0f - phi) * 11.377778f);
  else return 512;
  return x <= 0.0f ? 0 : x >= 512.0f ? 512 : int(x);
}

// Which picture pixel (x, y) shows for a quadrant angle alpha: 1 the swept
// one, 0 the other.
bool SweptAt(int x, int y, float alpha) {
  const bool top = y < 300;
  const int d = top ? 299 - y : y - 299;
  if (top && x >= 512) return x < 512 + ModelEdge(alpha, d);
  if (!top && x >= 512) return !(x < 512 + ModelEdge(90.0f - alpha, d));
  if (!top) return !(x < 512 - ModelEdge(alpha, d));
  return x < 512 - ModelEdge(90.0f - alpha, d);
}

int QuadrantOf(int x, int y) { return y < 300 ? (x >= 512 ? 0 : 3) : (x >= 512 ? 1 : 2); }

struct Pictures {
  TestPicture dst{1024, 600, 11}, p{1024, 600, 12}, q{1024, 600, 13};
  std::vector<uint8_t> start = dst.Store();
};

TEST(SweepKernelsTest, QuadWipeTurnsAllFourWedges) {
  Pictures s;
  for (int step : {0, 1, 51, 102, 127, 128, 129, 153, 204, 255, 256}) {
    const float t = float(step) / 256.0f;
    SCOPED_TRACE(step);
    s.dst.Store() = s.start;
    std::vector<uint8_t> want(s.start.size());
    const float alpha = 90.0f * t;
    for (int y = 0; y < 600; ++y)
      for (int x = 0; x < 1024; ++x)
        std::memcpy(&want[(size_t(y) * 1024 + x) * 4], (SweptAt(x, y, alpha) ? s.p : s.q).Px(x, y), 4);
    QuadWipe(s.dst.Buf(), s.p.Buf(), s.q.Buf(), t);
    EXPECT_EQ(FirstDifference(s.dst.Px(0, 0), want.data(), 1024, 600), "");
  }
}

// One hand from 12 o'clock: quadrants it has not reached keep what they showed.
TEST(SweepKernelsTest, ClockWipeSweepsOneHand) {
  Pictures s;
  for (int step : {0, 1, 51, 63, 64, 65, 102, 128, 153, 191, 192, 204, 254, 255}) {
    const float t = float(step) / 255.0f;
    SCOPED_TRACE(step);
    s.dst.Store() = s.start;
    std::vector<uint8_t> want = s.start;
    const float theta = 360.0f * t;
    for (int y = 0; y < 600; ++y)
      for (int x = 0; x < 1024; ++x) {
        const int quadrant = QuadrantOf(x, y);
        const float alpha = theta - 90.0f * float(quadrant);
        if (quadrant != 0 && alpha <= 0.0f) continue;
        std::memcpy(&want[(size_t(y) * 1024 + x) * 4], (SweptAt(x, y, alpha) ? s.p : s.q).Px(x, y), 4);
      }
    ClockWipe(s.dst.Buf(), s.p.Buf(), s.q.Buf(), t);
    EXPECT_EQ(FirstDifference(s.dst.Px(0, 0), want.data(), 1024, 600), "");
  }
}

// Past the hand's reach a quadrant is wholly swept; at the start only the
// first is drawn, wholly from the other picture.
TEST(SweepKernelsTest, ClockWipeEnds) {
  Pictures s;
  ClockWipe(s.dst.Buf(), s.p.Buf(), s.q.Buf(), 1.0f);
  EXPECT_EQ(s.dst.Store(), s.p.Store());
  s.dst.Store() = s.start;
  ClockWipe(s.dst.Buf(), s.p.Buf(), s.q.Buf(), 0.0f);
  for (int y = 0; y < 600; y += 7)
    for (int x = 0; x < 1024; x += 5) {
      const uint8_t* want = QuadrantOf(x, y) == 0 ? s.q.Px(x, y) : s.start.data() + (size_t(y) * 1024 + x) * 4;
      ASSERT_EQ(std::memcmp(s.dst.Px(x, y), want, 4), 0) << x << "," << y;
    }
}

// Pictures smaller than the screen: only what all of them hold is touched.
TEST(SweepKernelsTest, SmallPicturesAreCut) {
  TestPicture dst(600, 320, 14), p(700, 310, 15), q(650, 400, 16);
  const std::vector<uint8_t> start = dst.Store();
  QuadWipe(dst.Buf(), p.Buf(), q.Buf(), 0.3f);
  ClockWipe(dst.Buf(), p.Buf(), q.Buf(), 0.7f);
  for (int y = 310; y < 320; ++y)
    EXPECT_EQ(std::memcmp(dst.Px(0, y), start.data() + size_t(y) * 600 * 4, 600 * 4), 0) << y;
}

}  // namespace
