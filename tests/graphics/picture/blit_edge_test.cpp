// Hand-worked values of both paths and the cases the pictures' users meet.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <functional>
#include <random>
#include <vector>

#include "graphics/picture/blit.h"
#include "tests/graphics/test_picture.h"

namespace {

using Px = std::array<uint8_t, 4>;  // B, G, R, A

void Fill(TestPicture& pic, const Px& px) {
  for (size_t i = 0; i < pic.Store().size(); i += 4) std::copy(px.begin(), px.end(), pic.Store().begin() + i);
}

Px At(TestPicture& pic, int x, int y) {
  const uint8_t* p = pic.Px(x, y);
  return {p[0], p[1], p[2], p[3]};
}

struct HandCase {
  const char* name;
  Px src, dst;
  int mmx;
  Px want;
};

// Worked by hand from d + ((s - d) * a >> 8) and d + (((s - d) * (a >> 1)) >> 7).
constexpr HandCase kAlphaBlitCases[] = {
    // 100 + 25500 / 256 = 199; 255 - 255 = 0 (rounds toward minus infinity); 0 + 254.
    {"opaque-plain", {200, 0, 255, 255}, {100, 255, 0, 0}, 0, {199, 0, 254, 255}},
    // 100 + 12700 / 128 = 199; 255 - 254 = 1; 0 + 253; alpha 0 + 253.
    {"opaque-mmx", {200, 0, 255, 255}, {100, 255, 0, 0}, 1, {199, 1, 253, 253}},
    {"transparent-plain", {200, 0, 255, 0}, {100, 255, 0, 77}, 0, {100, 255, 0, 0}},
    {"transparent-mmx", {200, 0, 255, 0}, {100, 255, 0, 77}, 1, {100, 255, 0, 77}},
    // a = 129: 10 + (190 * 129 >> 8) = 105; mmx half 64: 10 + (190 * 64 >> 7) = 105;
    // 200 + (-190 * 129 >> 8) = 104; mmx 200 + (-190 * 64 >> 7) = 105; alpha 40 + (89 * 64 >> 7) = 84.
    {"half-plain", {200, 10, 0, 129}, {10, 200, 0, 40}, 0, {105, 104, 0, 129}},
    {"half-mmx", {200, 10, 0, 129}, {10, 200, 0, 40}, 1, {105, 105, 0, 84}},
};

TEST(BlitEdgeTest, AlphaBlitHandValuesOnBothPaths) {
  for (const HandCase& c : kAlphaBlitCases) {
    SCOPED_TRACE(c.name);
    TestPicture src(2, 1, 1), dst(2, 1, 2);
    Fill(src, c.src);
    Fill(dst, c.dst);
    dst.SetMmx(c.mmx);
    AlphaBlit(dst.Buf(), 0, 0, 2, 1, src.Buf(), 0, 0);
    EXPECT_EQ(At(dst, 0, 0), c.want);
    EXPECT_EQ(At(dst, 1, 0), c.want);
  }
}

TEST(BlitEdgeTest, OddWidthTakesThePlainPathWithTheSwitchOn) {
  TestPicture src(3, 1, 1), dst(3, 1, 2);
  Fill(src, {200, 0, 255, 255});
  Fill(dst, {100, 255, 0, 0});
  dst.SetMmx(1);
  AlphaBlit(dst.Buf(), 0, 0, 3, 1, src.Buf(), 0, 0);
  EXPECT_EQ(At(dst, 2, 0), (Px{199, 0, 254, 255}));
  // The switch is read through the pointer at each call.
  int sw = 1;
  dst.SetMmxFlag(&sw);
  Fill(dst, {100, 255, 0, 0});
  AlphaBlit(dst.Buf(), 0, 0, 2, 1, src.Buf(), 0, 0);
  EXPECT_EQ(At(dst, 0, 0), (Px{199, 1, 253, 253}));
  sw = 0;
  Fill(dst, {100, 255, 0, 0});
  AlphaBlit(dst.Buf(), 0, 0, 2, 1, src.Buf(), 0, 0);
  EXPECT_EQ(At(dst, 0, 0), (Px{199, 0, 254, 255}));
  dst.SetMmxFlag(nullptr);
  Fill(dst, {100, 255, 0, 0});
  AlphaBlit(dst.Buf(), 0, 0, 2, 1, src.Buf(), 0, 0);
  EXPECT_EQ(At(dst, 0, 0), (Px{199, 0, 254, 255}));
}

TEST(BlitEdgeTest, FullScreenSourceLeftOfTheDestination) {
  for (int mmx : {0, 1}) {
    SCOPED_TRACE(mmx);
    TestPicture dst(1024, 600, 1), src(1024, 600, 2), copy(1024, 600, 1);
    dst.SetMmx(mmx);
    copy.SetMmx(mmx);
    // At dx = -10 column 10 of the source lands at x = 0: the same as blitting
    // the source's columns 10.. at 0.
    AlphaBlit(dst.Buf(), -10, 0, 1024, 600, src.Buf(), 0, 0);
    AlphaBlit(copy.Buf(), 0, 0, 1014, 600, src.Buf(), 10, 0);
    EXPECT_EQ(dst.Store(), copy.Store());
    const std::vector<uint8_t> before = dst.Store();
    AlphaBlit(dst.Buf(), 1024, 0, 1024, 600, src.Buf(), 0, 0);
    EXPECT_EQ(dst.Store(), before);
  }
}

// Blits that must give exactly what another gives, on both paths.
TEST(BlitEdgeTest, ClampedWeightsEqualTheirBounds) {
  using Blit = std::function<void(CBuffer* d, const CBuffer* s)>;
  struct Case {
    const char* name;
    Blit blit, same;
  };
  const Blit none = [](CBuffer*, const CBuffer*) {};
  const Case kCases[] = {
      {"alpha 300 is 255", [](CBuffer* d, const CBuffer* s) { BlendBlit(d, 0, 0, 6, 3, s, 0, 0, 300); },
       [](CBuffer* d, const CBuffer* s) { BlendBlit(d, 0, 0, 6, 3, s, 0, 0, 255); }},
      // Weight 0 changes nothing, alpha included.
      {"alpha -5 is 0", [](CBuffer* d, const CBuffer* s) { BlendBlit(d, 0, 0, 6, 3, s, 0, 0, -5); }, none},
      {"opacity 255 is AlphaBlit", [](CBuffer* d, const CBuffer* s) { AlphaBlitOpacity(d, 0, 0, 6, 3, s, 0, 0, 255); },
       [](CBuffer* d, const CBuffer* s) { AlphaBlit(d, 0, 0, 6, 3, s, 0, 0); }},
      {"opacity 1000 is AlphaBlit",
       [](CBuffer* d, const CBuffer* s) { AlphaBlitOpacity(d, 0, 0, 6, 3, s, 0, 0, 1000); },
       [](CBuffer* d, const CBuffer* s) { AlphaBlit(d, 0, 0, 6, 3, s, 0, 0); }},
  };
  for (const Case& c : kCases) {
    for (int mmx : {0, 1}) {
      SCOPED_TRACE(testing::Message() << c.name << " switch " << mmx);
      TestPicture src(6, 3, 1), a(6, 3, 2), b(6, 3, 2);
      a.SetMmx(mmx);
      b.SetMmx(mmx);
      c.blit(a.Buf(), src.Buf());
      c.same(b.Buf(), src.Buf());
      EXPECT_EQ(a.Store(), b.Store());
    }
  }
}

TEST(BlitEdgeTest, FillWritesTheColourWithAlphaZero) {
  // Rows of 1025 pixels lie 4 bytes past a page from each other.
  for (const int width : {3, 1025}) {
    TestPicture dst(width, 2, 1);
    FillRectBuf(dst.Buf(), 0, 0, width, 2, 0x000000FF);
    for (size_t i = 0; i < dst.Store().size(); i += 4) {
      EXPECT_EQ(dst.Store()[i], 0x00);
      EXPECT_EQ(dst.Store()[i + 1], 0x00);
      EXPECT_EQ(dst.Store()[i + 2], 0xFF);
      EXPECT_EQ(dst.Store()[i + 3], 0x00);
    }
  }
}

TEST(BlitEdgeTest, DarkenToHalfByTintTowardBlack) {
  // Each colour byte v becomes v / 2 rounded down; alpha is copied.
  TestPicture src(1, 1, 1), dst(1, 1, 2);
  Fill(src, {255, 1, 100, 33});
  BltTintCopy(dst.Buf(), 0, 0, 1, 1, src.Buf(), 0, 0, 0, 128);
  EXPECT_EQ(At(dst, 0, 0), (Px{127, 0, 50, 33}));
}

TEST(BlitEdgeTest, CopyOntoItselfMovesRows) {
  TestPicture pic(8, 4, 1);
  TestPicture orig(8, 4, 1);
  CopyBufferRect(pic.Buf(), 2, 1, 5, 3, pic.Buf(), 1, 0);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 5; ++x) EXPECT_EQ(At(pic, 2 + x, 1 + y), At(orig, 1 + x, y)) << x << "," << y;
}

// Two pictures in one block, the destination `ahead` bytes past the source's
// place in a 4 KiB page (the C library's long copies stall on some of these
// placements, so the copy takes another way there), rows shorter and longer
// than a page.
TEST(BlitEdgeTest, CopyBetweenPicturesAtEveryPlacementInAPage) {
  constexpr size_t kPage = 4096;
  for (const int width : {1, 15, 16, 17, 1030}) {
    constexpr int kHeight = 3;
    const size_t bytes = size_t{4} * width * kHeight;
    const size_t apart = (bytes + kPage - 1) / kPage * kPage + kPage;
    for (size_t ahead = 0; ahead <= 132; ahead += 4) {
      SCOPED_TRACE(testing::Message() << width << " wide, " << ahead << " bytes ahead");
      std::vector<uint8_t> block(apart + bytes + 2 * kPage);
      uint8_t* source = block.data() + (kPage - reinterpret_cast<uintptr_t>(block.data()) % kPage);
      uint8_t* destination = source + apart + ahead;
      std::mt19937 rng(static_cast<uint32_t>(width * 1000 + ahead));
      for (uint8_t& b : block) b = static_cast<uint8_t>(rng());
      std::vector<uint8_t> want(block);
      std::copy(source, source + bytes, want.begin() + (destination - block.data()));
      CBuffer from, to;
      SetupBufferHeader(&from, width, kHeight, 32, source);
      SetupBufferHeader(&to, width, kHeight, 32, destination);
      CopyBufferRect(&to, 0, 0, width, kHeight, &from, 0, 0);
      EXPECT_EQ(block, want);
    }
  }
}

TEST(BlitEdgeTest, BlendByTable) {
  // The table marks every entry it gives; equal bytes never consult it.
  std::vector<uint8_t> table(65536);
  for (int p = 0; p < 256; ++p)
    for (int q = 0; q < 256; ++q) table[p * 256 + q] = static_cast<uint8_t>(p ^ q ^ 0x5A);
  // Two rows of 3 bytes; P has 2 bytes of gap per row, Q 1, the output 0.
  const std::vector<uint8_t> P = {1, 7, 200, 99, 99, 5, 6, 7};
  const std::vector<uint8_t> Q = {1, 8, 200, 99, 5, 0, 7};
  std::vector<uint8_t> out(6, 0xEE);
  BlendByTable(P.data(), Q.data(), out.data(), table.data(), 3, 2, 2, 1, 0);
  const std::vector<uint8_t> want = {1, 7 ^ 8 ^ 0x5A, 200, 5, 6 ^ 0 ^ 0x5A, 7};
  EXPECT_EQ(out, want);
  BlendByTable(P.data(), Q.data(), out.data(), table.data(), 0, 2, 0, 0, 0);
  BlendByTable(P.data(), Q.data(), out.data(), table.data(), 3, 0, 0, 0, 0);
  EXPECT_EQ(out, want);
  // Gaps at the int limit: a row and its gap together pass the int range.
  std::vector<uint8_t> one(3, 0xEE);
  BlendByTable(P.data(), Q.data(), one.data(), table.data(), 3, 1, INT_MAX, INT_MAX, INT_MAX);
  EXPECT_TRUE(std::equal(one.begin(), one.end(), want.begin()));
}

}  // namespace
