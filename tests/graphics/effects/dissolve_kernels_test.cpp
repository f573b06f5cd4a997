// The dissolves against per-pixel models: the rule dissolve on both paths
// (the "MMX" one never quite shows the old picture), the block dissolve's
// 16 stages on a picture whose edges cut blocks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include "graphics/effects/wipe_kernels.h"
#include "tests/graphics/test_picture.h"
#include "tests/graphics/wipe_model.h"

namespace {

std::vector<uint8_t> RandomMask(size_t n, uint32_t seed) {
  std::mt19937 rng(seed);
  std::vector<uint8_t> mask(n);
  for (uint8_t& m : mask) m = TestPicture::RandomByte(rng);
  return mask;
}

TEST(DissolveKernelsTest, RuleDissolveFollowsTheMask) {
  for (int w : {64, 60}) {
    const int h = 9;
    TestPicture dst(w, h, 31), p(w, h, 32), q(w, h, 33);
    const std::vector<uint8_t> mask = RandomMask(size_t(w) * h, 34);
    for (int mmx : {0, 1})
      for (int step : {0, 1, 102, 204, 255, 256, 306, 408, 510, 511, 512}) {
        const float t = float(step) / 512.0f;
        SCOPED_TRACE(testing::Message() << "width " << w << " mmx " << mmx << " T " << step);
        dst.SetMmx(mmx);
        // The byte saturation of the "MMX" path needs whole groups of 8 pixels.
        const int most = mmx && w % 8 == 0 ? 127 : 128;
        std::vector<uint8_t> want(dst.Store().size());
        for (size_t i = 0; i < want.size(); ++i) {
          const int k = std::clamp((mask[i / 4] + 256 - step) >> 1, 0, most);
          const int pb = p.Store()[i], qb = q.Store()[i];
          want[i] = uint8_t(qb + (((pb - qb) * k) >> 7));
        }
        RuleDissolve(dst.Buf(), p.Buf(), q.Buf(), mask.data(), w, h, t);
        EXPECT_EQ(FirstDifference(dst.Px(0, 0), want.data(), w, h), "");
      }
  }
}

TEST(DissolveKernelsTest, RuleDissolveEnds) {
  TestPicture dst(64, 4, 35), p(64, 4, 36), q(64, 4, 37);
  const std::vector<uint8_t> mask = RandomMask(64 * 4, 38);
  RuleDissolve(dst.Buf(), p.Buf(), q.Buf(), mask.data(), 64, 4, 0.0f);
  EXPECT_EQ(dst.Store(), p.Store()) << "t = 0 shows the old picture";
  RuleDissolve(dst.Buf(), p.Buf(), q.Buf(), mask.data(), 64, 4, 1.0f);
  EXPECT_EQ(dst.Store(), q.Store()) << "t = 1 shows the new picture";
  dst.SetMmx(1);
  RuleDissolve(dst.Buf(), p.Buf(), q.Buf(), mask.data(), 64, 4, 0.0f);
  EXPECT_NE(dst.Store(), p.Store()) << "the \"MMX\" weight stops at 127 of 128";
}

// A mask smaller than the pictures limits the dissolve to what it covers.
TEST(DissolveKernelsTest, RuleDissolveStaysInsideTheMask) {
  TestPicture dst(32, 8, 39), p(32, 8, 40), q(32, 8, 41);
  const std::vector<uint8_t> start = dst.Store();
  const std::vector<uint8_t> mask(16 * 4, 0);
  RuleDissolve(dst.Buf(), p.Buf(), q.Buf(), mask.data(), 16, 4, 1.0f);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 32; ++x) {
      const uint8_t* want = x < 16 && y < 4 ? q.Px(x, y) : start.data() + (size_t(y) * 32 + x) * 4;
      ASSERT_EQ(std::memcmp(dst.Px(x, y), want, 4), 0) << x << "," << y;
    }
  RuleDissolve(dst.Buf(), p.Buf(), q.Buf(), nullptr, 16, 4, 1.0f);
}

// Stage s = trunc(16 t), one hexadecimal digit a block by (x mod 4) * 4 +
// (y mod 4) of the block position: set takes the second picture.
constexpr const char* kStages[16] = {
    "FFFFFFFFFFFFFFFF", "FFFF0FFFFFFFFFFF", "FFFF0FFFFFFFFF0F", "FFFF0F0FFFFFFF0F",
    "FFFF0F0FFFFF0F0F", "FFFF0F0FF0FF0F0F", "FFF00F0FF0FF0F0F", "F0F00FFFF0F00F0F",
    "F0F00F0F00F00F0F", "F0000F0F00F00F0F", "00000F0F00F00F0F", "00000F0F00000F0F",
    "00000F0F0000000F", "00000F000000000F", "00000F0000000000", "0000000000000000",
};

TEST(DissolveKernelsTest, BlockDissolveStages) {
  const int w = 30, h = 18;  // blocks cut at both edges
  TestPicture dst(w, h, 42), first(w, h, 43), second(w, h, 44);
  for (float t : {0.0f, 1 / 256.0f, 15 / 256.0f, 16 / 256.0f, 51 / 256.0f, 102 / 256.0f, 0.4375f, 0.5f,
                  153 / 256.0f, 204 / 256.0f, 255 / 256.0f, 1.0f}) {
    SCOPED_TRACE(t);
    const char* stage = kStages[std::min(int(16.0f * t), 15)];
    std::vector<uint8_t> want(dst.Store().size());
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const bool fromSecond = stage[4 * ((x / 4) % 4) + (y / 4) % 4] == 'F';
        std::memcpy(&want[(size_t(y) * w + x) * 4], (fromSecond ? second : first).Px(x, y), 4);
      }
    BlockDissolve(dst.Buf(), first.Buf(), second.Buf(), t);
    EXPECT_EQ(FirstDifference(dst.Px(0, 0), want.data(), w, h), "");
  }
}

}  // namespace
