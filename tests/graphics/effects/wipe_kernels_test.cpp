// The circle wipes against the span model: the iris over whole screens at
// the radii where rows change hands, and the flying dots with their table.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <utility>
#include <vector>

#include "graphics/effects/wipe_kernels.h"
#include "tests/graphics/test_picture.h"
#include "tests/graphics/wipe_model.h"

namespace {

// Wraps the picture's own pixels from Px(0, 0), so the model reads or writes the picture's store
// in place.
ModelPic Model(TestPicture& p) { return {p.Px(0, 0), p.Width(), p.Height()}; }
ModelPic Model(std::vector<uint8_t>& store, int w, int h) { return {store.data(), w, h}; }

struct Screens {
  // start is copied from dst's store while it is built, so start must stay declared after dst; the
  // three pictures get the third arguments 1, 2 and 3.
  explicit Screens(int w = 1024, int h = 600) : dst(w, h, 1), in(w, h, 2), out(w, h, 3), start(dst.Store()) {}
  // Puts dst back to its pixels as constructed, so every case starts from the same screen.
  void Reset() { dst.Store() = start; }
  TestPicture dst, in, out;
  std::vector<uint8_t> start;
};

TEST(WipeKernelsTest, IrisMatchesTheSpanModel) {
  for (std::pair<int, int> size : {std::pair{1024, 600}, std::pair{400, 250}}) {
    Screens s(size.first, size.second);
    // 299 to 301 and 511 to 513 straddle half of 600 and half of 1024; 700 lies beyond the 1024 x
    // 600 half-diagonal of about 593.4.
    for (int r : {0, 1, 2, 9, 100, 295, 299, 300, 301, 511, 512, 513, 590, 593, 700}) {
      SCOPED_TRACE(testing::Message() << size.first << " x " << size.second << " r " << r);
      s.Reset();
      std::vector<uint8_t> want = s.start;
      ModelIris(Model(want, s.dst.Width(), s.dst.Height()), Model(s.in), Model(s.out), r);
      IrisWipe(r, s.dst.Buf(), s.in.Buf(), s.out.Buf());
      EXPECT_EQ(FirstDifference(s.dst.Px(0, 0), want.data(), s.dst.Width(), s.dst.Height()), "");
    }
  }
}

TEST(WipeKernelsTest, IrisEdgeRadii) {
  Screens s;
  // Radius 0: row 300 alone, all from outside (the middle is empty).
  IrisWipe(0, s.dst.Buf(), s.in.Buf(), s.out.Buf());
  for (int y = 0; y < 600; ++y)
    for (int x = 0; x < 1024; x += 37) {
      // Only every 37th column is checked; row 300 expects the outside picture's pixel, and any
      // other row expects dst's untouched start bytes at (y * 1024 + x) * 4.
      const uint8_t* want = y == 300 ? s.out.Px(x, y) : s.start.data() + (size_t(y) * 1024 + x) * 4;
      ASSERT_EQ(std::memcmp(s.dst.Px(x, y), want, 4), 0) << x << "," << y;
    }
  // A negative radius draws nothing; a vast one fills all with inside, at once.
  s.Reset();
  IrisWipe(-1, s.dst.Buf(), s.in.Buf(), s.out.Buf());
  EXPECT_EQ(s.dst.Store(), s.start);
  // Runs on the screen left unchanged by -1 and must give exactly in's store.
  IrisWipe(1 << 30, s.dst.Buf(), s.in.Buf(), s.out.Buf());
  EXPECT_EQ(s.dst.Store(), s.in.Store());
}

TEST(WipeKernelsTest, DotTableIsAGridFlyingToAFixedScatter) {
  const WipeDots& dots = DotsWipeTable();
  EXPECT_EQ(&dots, &DotsWipeTable());
  std::set<std::pair<int, int>> ends;
  for (int i = 0; i < kWipeDots; ++i) {
    EXPECT_EQ(dots.startX[i], 12 + 25 * (i % 32)) << i;
    // int() truncates: row 31 gives 9 + int(581.25) = 590 and column 31 gives 12 + 775 = 787, the
    // last dot's values checked below, so the grid is 32 x 32.
    EXPECT_EQ(dots.startY[i], 9 + int(18.75 * (i / 32))) << i;
    EXPECT_GE(dots.endX[i], 1);
    EXPECT_LE(dots.endX[i], 799);
    EXPECT_GE(dots.endY[i], 0);
    EXPECT_LE(dots.endY[i], 599);
    ends.insert({dots.endX[i], dots.endY[i]});
  }
  EXPECT_EQ(dots.startY[kWipeDots - 1], 590);
  EXPECT_EQ(dots.startX[kWipeDots - 1], 787);
  EXPECT_EQ((std::pair{dots.endX[0], dots.endY[0]}), (std::pair{391, 21}));
  EXPECT_EQ((std::pair{dots.endX[1], dots.endY[1]}), (std::pair{742, 381}));
  EXPECT_EQ((std::pair{dots.endX[2], dots.endY[2]}), (std::pair{34, 117}));
  EXPECT_GT(ends.size(), 900u) << "a scatter, not a few points";
}

TEST(WipeKernelsTest, DotsMatchTheSpanModel) {
  Screens s;
  const WipeDots& dots = DotsWipeTable();
  for (float t : {0.0f, 1 / 256.0f, 51 / 256.0f, 102 / 256.0f, 128 / 256.0f, 153 / 256.0f, 204 / 256.0f,
                  255 / 256.0f, 1.0f, 1.5f}) {
    SCOPED_TRACE(t);
    s.Reset();
    std::vector<uint8_t> want = s.start;
    const float u = std::min(t, 1.0f);
    // u clamps t at 1, so 1.5 draws as 1; r shrinks from 9 to 0, e.g. t = 128 / 256 gives int(4.5)
    // = 4 and t = 255 / 256 gives int(0.035) = 0.
    const int r = int((1.0f - u) * 9.0f);
    for (int i = 0; i < kWipeDots; ++i) {
      const int x0 = dots.startX[i], y0 = dots.startY[i];
      // Each dot moves from its start toward its end by the fraction u, truncated toward zero: x0
      // = 12, endX = 391, u = 0.5 gives 12 - int(-189.5) = 201; the circle is copied from in
      // around the start point.
      ModelCircleCopy(Model(want, 1024, 600), x0 - int(float(x0 - dots.endX[i]) * u),
                      y0 - int(float(y0 - dots.endY[i]) * u), Model(s.in), x0, y0, r);
    }
    DotsWipe(s.dst.Buf(), s.in.Buf(), t);
    EXPECT_EQ(FirstDifference(s.dst.Px(0, 0), want.data(), 1024, 600), "");
  }
}

// Circles reaching past any edge of either picture are cut to both.
TEST(WipeKernelsTest, CircleSpansClipToBothPictures) {
  TestPicture dst(40, 30, 4), src(25, 20, 5);
  const std::vector<uint8_t> start = dst.Store();
  struct Case {
    int dx, dy, sx, sy, r;
  } cases[] = {{0, 0, 24, 19, 9}, {39, 29, 0, 0, 12}, {-5, 15, 12, 10, 9}, {20, 40, 12, 10, 11}, {20, 15, 12, 10, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.dx << "," << c.dy << " from " << c.sx << "," << c.sy << " r " << c.r);
    dst.Store() = start;
    std::vector<uint8_t> want = start;
    ModelCircleCopy(Model(want, 40, 30), c.dx, c.dy, Model(src), c.sx, c.sy, c.r);
    FillCircleSpans(c.r, dst.Buf(), c.dx, c.dy, src.Buf(), c.sx, c.sy);
    EXPECT_EQ(FirstDifference(dst.Px(0, 0), want.data(), 40, 30), "");
  }
}

}  // namespace
