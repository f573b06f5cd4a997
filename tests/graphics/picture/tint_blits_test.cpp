// The silhouette tints and the additive key-frame blend on random pictures,
// against their arithmetic per pixel, over placements that clip at every
// edge. Destinations carry sentinel bytes, so a stray write fails; sources
// have their exact size, so the address sanitizer fails a read past them.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "graphics/scene/sprite_draw.h"
#include "tests/graphics/test_picture.h"

namespace {

constexpr size_t kMargin = 64;

struct Placement {
  int dx, dy, w, h, sx, sy;
};

// Destination 20 x 12, sources 9 x 7.
constexpr Placement kPlacements[] = {
    {3, 2, 6, 5, 1, 1},  {3, 2, 5, 5, 2, 0}, {-2, -3, 6, 6, 0, 0}, {16, 9, 8, 8, 0, 0},
    {0, 0, 9, 7, 0, 0},  {5, 5, 4, 4, 7, 5}, {20, 0, 3, 3, 0, 0},  {0, 12, 3, 3, 0, 0},
    {2, 2, -1, 3, 0, 0}, {2, 2, 3, 0, 0, 0}, {-9, 1, 9, 3, 0, 0},  {4, 4, 30, 30, -3, -2},
};

// The model: the destination's store with `f`(d, s, r) applied to each pixel
// of the placement that lies inside all the pictures.
template <class F>
std::vector<uint8_t> Model(TestPicture& dst, TestPicture& src, TestPicture* ref, const Placement& p, F f) {
  std::vector<uint8_t> want = dst.Store();
  for (int j = 0; j < p.h; ++j)
    for (int i = 0; i < p.w; ++i) {
      const int x = p.dx + i, y = p.dy + j, sx = p.sx + i, sy = p.sy + j;
      if (x < 0 || y < 0 || x >= dst.Width() || y >= dst.Height()) continue;
      if (sx < 0 || sy < 0 || sx >= src.Width() || sy >= src.Height()) continue;
      uint8_t* d = want.data() + kMargin + (size_t(y) * dst.Width() + x) * 4;
      f(d, src.Px(sx, sy), ref ? ref->Px(sx, sy) : nullptr);
    }
  return want;
}

uint8_t Toward(int d, int c, int a) { return static_cast<uint8_t>(d + (((c - d) * a) >> 8)); }

TEST(TintBlitsTest, TintByAlphaMovesColourBytesTowardTheColour) {
  struct Colour {
    int b, g, r;
  };
  for (const Colour& c : {Colour{0, 0, 0}, Colour{255, 255, 255}, Colour{10, 200, 77}})
    for (int mmx : {0, 1})
      for (const Placement& p : kPlacements) {
        SCOPED_TRACE(testing::Message() << "colour " << c.b << "," << c.g << "," << c.r << " mmx " << mmx << " at "
                                        << p.dx << "," << p.dy << " " << p.w << "x" << p.h);
        TestPicture dst(20, 12, 1, kMargin), src(9, 7, 2);
        dst.SetMmx(mmx);
        const int colour[3] = {c.b, c.g, c.r};
        const std::vector<uint8_t> want =
            Model(dst, src, nullptr, p, [&](uint8_t* d, const uint8_t* s, const uint8_t*) {
              for (int k = 0; k < 3; ++k) d[k] = Toward(d[k], colour[k], s[3]);
            });
        TintByAlpha(src.Buf(), p.sx, p.sy, dst.Buf(), p.dx, p.dy, p.w, p.h, c.b, c.g, c.r);
        EXPECT_TRUE(dst.Store() == want);
        // The packed form takes a COLORREF: red in the low byte.
        TestPicture packed(20, 12, 1, kMargin);
        TintByAlphaPacked(static_cast<COLORREF>(c.r | c.g << 8 | c.b << 16), src.Buf(), p.sx, p.sy, packed.Buf(), p.dx,
                          p.dy, p.w, p.h);
        EXPECT_TRUE(packed.Store() == want);
      }
}

// min(255, d + r + ((s - r) * a >> 8)) and the frame's alpha, the same on
// both paths and for odd and even widths.
TEST(TintBlitsTest, BlendAddLerpAddsTheFrameOverItsKeyFrame) {
  for (uint32_t seed = 0; seed < 6; ++seed)
    for (int mmx : {0, 1})
      for (const Placement& p : kPlacements) {
        SCOPED_TRACE(testing::Message() << "seed " << seed << " mmx " << mmx << " at " << p.dx << "," << p.dy << " "
                                        << p.w << "x" << p.h);
        TestPicture dst(20, 12, 10 + seed, kMargin), src(9, 7, 20 + seed), ref(9, 7, 30 + seed);
        dst.SetMmx(mmx);
        const std::vector<uint8_t> want = Model(dst, src, &ref, p, [](uint8_t* d, const uint8_t* s, const uint8_t* r) {
          for (int k = 0; k < 3; ++k)
            d[k] = static_cast<uint8_t>(std::min(255, d[k] + r[k] + (((s[k] - r[k]) * s[3]) >> 8)));
          d[3] = s[3];
        });
        BlendAddLerp(src.Buf(), p.sx, p.sy, dst.Buf(), p.dx, p.dy, p.w, p.h, ref.Buf(), p.sx, p.sy);
        EXPECT_TRUE(dst.Store() == want);
      }
}

TEST(TintBlitsTest, MissingOrEmptyPicturesDrawNothing) {
  TestPicture dst(8, 8, 3, kMargin), src(4, 4, 4);
  const std::vector<uint8_t> before = dst.Store();
  CBuffer empty;
  TintByAlpha(&empty, 0, 0, dst.Buf(), 0, 0, 4, 4, 0, 0, 0);
  TintByAlpha(nullptr, 0, 0, dst.Buf(), 0, 0, 4, 4, 0, 0, 0);
  BlendAddLerp(src.Buf(), 0, 0, dst.Buf(), 0, 0, 4, 4, &empty, 0, 0);
  BlendAddLerp(src.Buf(), 0, 0, dst.Buf(), 0, 0, 4, 4, nullptr, 0, 0);
  EXPECT_TRUE(dst.Store() == before);
  TintByAlpha(src.Buf(), 0, 0, &empty, 0, 0, 4, 4, 0, 0, 0);
}

}  // namespace
