// The blending wipes against a per-pixel model, on both blend paths.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "graphics/effects/wipe_kernels.h"
#include "tests/graphics/test_picture.h"
#include "tests/graphics/wipe_model.h"

namespace {

constexpr int kW = 64, kH = 40;

struct Pictures {
  explicit Pictures(int w = kW, int h = kH) : dst(w, h, 21), a(w, h, 22), b(w, h, 23), start(dst.Store()) {}
  void Reset(int mmx) {
    dst.Store() = start;
    dst.SetMmx(mmx);
  }
  // The picture `from` copied, then `over` blended at k where `blended` says.
  template <class Blended>
  std::vector<uint8_t> Model(TestPicture& from, TestPicture& over, int k, bool mmx, Blended blended) {
    std::vector<uint8_t> want = from.Store();
    for (int y = 0; y < from.Height(); ++y)
      for (int x = 0; x < from.Width(); ++x)
        if (blended(x, y)) ModelBlendPixel(&want[(size_t(y) * from.Width() + x) * 4], over.Px(x, y), k, mmx);
    return want;
  }
  TestPicture dst, a, b;
  std::vector<uint8_t> start;
};

TEST(FadeKernelsTest, AlphaFadeBlendsTheSecondOverTheFirst) {
  for (int w : {kW, kW - 1}) {
    Pictures s(w, kH);
    for (int mmx : {0, 1})
      for (float t : {0.0f, 1 / 256.0f, 51 / 256.0f, 102 / 256.0f, 0.5f, 204 / 256.0f, 255 / 256.0f, 1.0f, 2.0f}) {
        SCOPED_TRACE(testing::Message() << "width " << w << " mmx " << mmx << " t " << t);
        s.Reset(mmx);
        const int k = std::min(int(256.0f * std::min(t, 1.0f)), 255);
        // An odd width takes the plain path whatever the switch says.
        const auto want = s.Model(s.a, s.b, k, mmx && w % 2 == 0, [](int, int) { return true; });
        AlphaFade(s.dst.Buf(), s.a.Buf(), s.b.Buf(), t);
        EXPECT_EQ(FirstDifference(s.dst.Px(0, 0), want.data(), w, kH), "");
      }
  }
}

// b = trunc(H t): bands of b from the top and bottom edges blend the new
// picture over the old; once they meet the new picture shows with the old
// over the outer [0, H - b) and [b, H).
TEST(FadeKernelsTest, SplitWipeVBandsFromTopAndBottom) {
  Pictures s;
  for (int mmx : {0, 1})
    for (float t : {0.0f, 1 / 255.0f, 0.2f, 0.5f, 0.51f, 0.8f, 254 / 255.0f, 1.0f}) {
      SCOPED_TRACE(testing::Message() << "mmx " << mmx << " t " << t);
      s.Reset(mmx);
      const int b = int(float(kH) * t);
      const bool met = b > kH / 2;
      const auto want = s.Model(met ? s.a : s.b, met ? s.b : s.a, 128, mmx, [&](int, int y) {
        return met ? (y < kH - b || y >= b) : (y < b || y >= kH - b);
      });
      SplitWipeV(s.dst.Buf(), s.a.Buf(), s.b.Buf(), t);
      EXPECT_EQ(FirstDifference(s.dst.Px(0, 0), want.data(), kW, kH), "");
    }
}

TEST(FadeKernelsTest, SplitWipeHBandsFromLeftAndRightInEvenWidths) {
  Pictures s;
  for (int mmx : {0, 1})
    for (float t : {0.0f, 1 / 255.0f, 0.2f, 0.5f, 0.52f, 0.8f, 254 / 255.0f, 1.0f}) {
      SCOPED_TRACE(testing::Message() << "mmx " << mmx << " t " << t);
      s.Reset(mmx);
      int b = int(float(kW) * t);
      b += b % 2;
      const bool met = b > kW / 2;
      const auto want = s.Model(met ? s.a : s.b, met ? s.b : s.a, 128, mmx, [&](int x, int) {
        return met ? (x < kW - b || x >= b) : (x < b || x >= kW - b);
      });
      SplitWipeH(s.dst.Buf(), s.a.Buf(), s.b.Buf(), t);
      EXPECT_EQ(FirstDifference(s.dst.Px(0, 0), want.data(), kW, kH), "");
    }
}

// At t = 0.5 the bands meet: the old picture with the new at half opacity
// over the whole height.
TEST(FadeKernelsTest, SplitWipeVAtHalfBlendsEverything) {
  Pictures s(1024, 600);
  s.Reset(0);
  SplitWipeV(s.dst.Buf(), s.a.Buf(), s.b.Buf(), 0.5f);
  const auto want = s.Model(s.b, s.a, 128, false, [](int, int) { return true; });
  EXPECT_EQ(FirstDifference(s.dst.Px(0, 0), want.data(), 1024, 600), "");
}

}  // namespace
