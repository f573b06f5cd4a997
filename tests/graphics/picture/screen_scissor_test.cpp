// The region a redraw of what moved is held to: the tile region's rectangles,
// every drawing primitive held to it on a screen (each pixel inside as the
// primitive draws it whole, nothing outside), and the record of what is drawn
// on the screens outside a redraw.
#include "graphics/picture/screen_scissor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <vector>

#include "graphics/picture/alpha_table.h"
#include "graphics/picture/blit.h"
#include "graphics/picture/blit_add.h"
#include "graphics/scene/sprite.h"
#include "graphics/scene/sprite_draw.h"
#include "tests/graphics/test_picture.h"

namespace {

// The screen size that the tile region and the screen pictures use.
constexpr int kW = 1024, kH = 600;

// Rectangles are half-open: x runs from r.x up to but not including r.x + r.w.
bool InRects(const std::vector<ScreenRect>& rects, int x, int y) {
  for (const ScreenRect& r : rects)
    if (x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h) return true;
  return false;
}

TEST(TileRegion, RectanglesAreDisjointAndCoverTheTilesTouched) {
  struct Case {
    const char* name;
    std::vector<ScreenRect> added;
    std::vector<ScreenRect> expected;
  };
  constexpr int t = TileRegion::kTile;
  // Expected rectangles are whole tiles. Touched tiles in one row merge into a single run, and
  // vertical runs of equal span merge downward; the L stays two rectangles because its rows differ
  // in width.
  const Case cases[] = {
      {"one pixel", {{t + 1, t + 1, 1, 1}}, {{t, t, t, t}}},
      {"across a tile edge", {{t - 2, t - 2, 4, 4}}, {{0, 0, 2 * t, 2 * t}}},
      {"overlapping, merged down", {{0, 0, 2 * t + 1, t}, {0, t, 2 * t + 1, 2 * t}}, {{0, 0, 3 * t, 3 * t}}},
      {"side by side in a row", {{0, 0, t, t}, {2 * t, 0, t, t}}, {{0, 0, t, t}, {2 * t, 0, t, t}}},
      {"an L", {{0, 0, 2 * t, t}, {0, t, t, t}}, {{0, 0, 2 * t, t}, {0, t, t, t}}},
      {"cut at the edges", {{-5, -5, t + 5, t + 5}, {1023, 599, 50, 50}}, {{0, 0, t, t}, {1024 - t, 600 - t, t, t}}},
      {"far outside", {{2000, 0, 10, 10}, {0, -900, 10, 10}, {INT32_MAX - 1, INT32_MAX - 1, INT32_MAX, INT32_MAX}}, {}},
      {"empty sizes", {{10, 10, 0, 5}, {10, 10, 5, -1}}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TileRegion region;
    for (const ScreenRect& r : c.added) region.Add(r.x, r.y, r.w, r.h);
    const std::vector<ScreenRect>& rects = region.Rects();
    ASSERT_EQ(rects.size(), c.expected.size());
    int tiles = 0;
    for (size_t i = 0; i < rects.size(); ++i) {
      EXPECT_EQ(rects[i].x, c.expected[i].x);
      EXPECT_EQ(rects[i].y, c.expected[i].y);
      EXPECT_EQ(rects[i].w, c.expected[i].w);
      EXPECT_EQ(rects[i].h, c.expected[i].h);
      // Each rectangle's area in tiles is summed so the region's own tile count can be checked
      // against it.
      tiles += rects[i].w * rects[i].h / (TileRegion::kTile * TileRegion::kTile);
    }
    EXPECT_EQ(region.Tiles(), tiles);
  }
}

TEST(TileRegion, ManyScatteredRectanglesComeOutInOrderWithoutOverlap) {
  TileRegion region;
  uint32_t seed = 7;
  for (int i = 0; i < 300; ++i) {
    // A fixed linear congruential sequence gives the same 300 rectangles every run. They reach 40
    // pixels past each screen edge and are 1 to 40 pixels on a side.
    seed = seed * 1103515245u + 12345u;
    region.Add(static_cast<int>(seed % 1100) - 40, static_cast<int>((seed >> 11) % 680) - 40, 1 + (seed >> 3) % 40,
               1 + (seed >> 7) % 40);
  }
  const std::vector<ScreenRect>& rects = region.Rects();
  std::vector<int> cover(kW * kH, 0);
  for (size_t i = 0; i < rects.size(); ++i) {
    if (i > 0) {
      // Rectangles must come out sorted by top, then by left.
      EXPECT_TRUE(rects[i - 1].y < rects[i].y || (rects[i - 1].y == rects[i].y && rects[i - 1].x < rects[i].x));
    }
    for (int y = rects[i].y; y < rects[i].y + rects[i].h; ++y)
      for (int x = rects[i].x; x < rects[i].x + rects[i].w; ++x) ++cover[y * kW + x];
  }
  int covered = 0;
  for (int c : cover) {
    // No pixel may be covered twice, so the rectangles are disjoint.
    EXPECT_LE(c, 1);
    covered += c;
  }
  // The covered pixels must number exactly the tile count times the tile area.
  EXPECT_EQ(covered, region.Tiles() * TileRegion::kTile * TileRegion::kTile);
  // A rectangle touches the region when a pixel of a tile it touches is covered.
  for (int i = 0; i < 300; ++i) {
    seed = seed * 1103515245u + 12345u;
    const int x = static_cast<int>(seed % 1100) - 40, y = static_cast<int>((seed >> 11) % 680) - 40;
    // Widths and heights run from -2 to 27, so empty and negative sizes are probed too.
    const int w = static_cast<int>((seed >> 3) % 30) - 2, h = static_cast<int>((seed >> 7) % 30) - 2;
    constexpr int t = TileRegion::kTile;
    bool touched = false;
    // The loop visits the top-left pixel of each tile the rectangle touches; a tile is covered
    // whole or not at all. It is skipped entirely for an empty size.
    for (int ty = std::max(y, 0) / t * t; w > 0 && h > 0 && ty < std::min(y + h, kH); ty += t)
      for (int tx = std::max(x, 0) / t * t; tx < std::min(x + w, kW); tx += t) touched = touched || cover[ty * kW + tx];
    EXPECT_EQ(region.Touches(x, y, w, h), touched) << x << "," << y << " " << w << "x" << h;
  }
  // After AddAll, the region is one rectangle covering every tile.
  region.AddAll();
  ASSERT_EQ(region.Rects().size(), 1u);
  EXPECT_EQ(region.Tiles(), TileRegion::kColumns * TileRegion::kRows);
}

// A screen-sized picture registered as the front screen for the test's length.
class ScissorTest : public ::testing::Test {
 protected:
  // TearDown also runs when an ASSERT leaves a test early, so no later test draws under a leftover
  // scissor or registered screen.
  void SetUp() override { ForgetScreenPixels(); }
  void TearDown() override {
    SetScreenScissor(nullptr);
    SetBaseScissor(nullptr);
    ForgetScreenPixels();
  }
};

struct Primitive {
  const char* name;
  // Draws on `dst` (1024 x 600) from pictures of its own.
  std::function<void(TestPicture& dst)> draw;
};

TestPicture& Source() {
  // A function-local static, built once with a fixed seed and shared by every primitive, so each
  // draw reads the same source.
  static TestPicture s(300, 200, 99);
  return s;
}
TestPicture& Second() {
  static TestPicture s(300, 200, 98);
  return s;
}

// A -8 record of 40 x 30 with every alpha, over the alpha table.
CSprite& IndexedRecord() {
  // Static so that the pointers stored in the record stay valid after the call; everything is
  // filled only on the first call, while m_pPixels is still null.
  static std::vector<uint8_t> index(40 * 30), alpha(40 * 30);
  static RGBQUAD palette[256];
  static CSprite s{};
  if (!s.m_pPixels) {
    for (int i = 0; i < 40 * 30; ++i) {
      index[i] = static_cast<uint8_t>(i * 7);
      alpha[i] = static_cast<uint8_t>(i * 13);
    }
    // RGBQUAD order is blue, green, red and reserved: entry i has blue i, green 255 - i and red
    // 77.
    for (int i = 0; i < 256; ++i) palette[i] = RGBQUAD{static_cast<uint8_t>(i), static_cast<uint8_t>(255 - i), 77, 0};
    s.m_nWidth = 40;
    s.m_nHeight = 30;
    s.m_nFormat = -8;
    s.m_pPalette = palette;
    s.m_pPixels = index.data();
    s.m_pAlpha = alpha.data();
    s.m_nPixelBytes = index.size();
    // The alpha table is built before the record is first drawn.
    BuildAlphaTable();
  }
  return s;
}

// Each draw ends near x 300, y 200, where the last piece of HeldRegion only partly overlaps it.
const Primitive kPrimitives[] = {
    {"CopyBufferRect", [](TestPicture& d) { CopyBufferRect(d.Buf(), 3, 5, 290, 190, Source().Buf(), 5, 7); }},
    {"CopyBufferRect onto itself, down and right",
     [](TestPicture& d) { CopyBufferRect(d.Buf(), 13, 9, 290, 190, d.Buf(), 2, 1); }},
    {"FillRectBuf", [](TestPicture& d) { FillRectBuf(d.Buf(), 1, 3, 301, 199, 0x123456); }},
    {"AlphaBlit", [](TestPicture& d) { AlphaBlit(d.Buf(), 1, 3, 299, 197, Source().Buf(), 0, 0); }},
    {"AlphaBlit, MMX",
     [](TestPicture& d) {
       d.SetMmx(1);
       AlphaBlit(d.Buf(), 1, 3, 298, 197, Source().Buf(), 0, 0);
     }},
    {"BlendBlit", [](TestPicture& d) { BlendBlit(d.Buf(), 7, 2, 280, 190, Source().Buf(), 3, 3, 100); }},
    {"AlphaBlitOpacity", [](TestPicture& d) { AlphaBlitOpacity(d.Buf(), 7, 2, 280, 190, Source().Buf(), 3, 3, 90); }},
    {"BltAlphaMix", [](TestPicture& d) { BltAlphaMix(d.Buf(), 5, 5, 290, 190, Source().Buf(), 1, 1, Second().Buf(), 2, 2); }},
    {"BltTintAlpha", [](TestPicture& d) { BltTintAlpha(d.Buf(), 5, 5, 290, 190, Source().Buf(), 0, 0, 0x00FF8000, 99); }},
    {"TintByAlpha", [](TestPicture& d) { TintByAlpha(Source().Buf(), 0, 0, d.Buf(), 5, 5, 290, 190, 10, 200, 30); }},
    {"BlendAddLerp, MMX",
     [](TestPicture& d) {
       d.SetMmx(1);
       BlendAddLerp(Source().Buf(), 0, 0, d.Buf(), 4, 4, 290, 190, Second().Buf(), 1, 1);
     }},
    {"AddBlit, MMX, even width",
     [](TestPicture& d) {
       d.SetMmx(1);
       AddBlit(Source().Buf(), d.Buf(), 4, 4, 290, 190, 0, 0);
     }},
    {"AddColorOffsetRect",
     [](TestPicture& d) {
       const RECT r{2, 3, 299, 198};
       // This primitive takes raw pixel pointers rather than a buffer, and an inclusive rectangle.
       AddColorOffsetRect(&r, d.Px(0, 0), d.Px(0, 0), 40, 50, 60);
     }},
    {"DrawPaletted8Alpha",
     [](TestPicture& d) { DrawPaletted8Alpha(&IndexedRecord(), 0, 0, 40, 30, 9, 11, d.Px(0, 0), 255); }},
};

// The pieces a redraw holds the drawing to: odd places and sizes, and a
// piece that only touches the drawn rectangle.
TileRegion HeldRegion() {
  // The pieces are a corner, odd offsets and sizes, a tall narrow strip, and one piece at 290,190
  // that only touches the drawn area.
  TileRegion r;
  r.Add(0, 0, 3, 3);
  r.Add(17, 21, 33, 9);
  r.Add(100, 40, 7, 100);
  r.Add(290, 190, 20, 20);
  return r;
}

TEST_F(ScissorTest, EveryPrimitiveDrawsOnlyInsideTheRegionAsItDrawsWhole) {
  const TileRegion region = HeldRegion();
  for (const Primitive& p : kPrimitives) {
    SCOPED_TRACE(p.name);
    // All three pictures start from the same seed: before stays untouched as the reference for
    // outside pixels.
    TestPicture whole(kW, kH, 5), held(kW, kH, 5), before(kW, kH, 5);
    // whole is not registered, so no scissor applies to it.
    p.draw(whole);  // not a screen: drawn whole
    RegisterScreenPixels(held.Px(0, 0), ScreenRole::kFront);
    SetScreenScissor(&region);
    p.draw(held);
    SetScreenScissor(nullptr);
    // The scissor and registration are dropped before comparing, so the next primitive starts
    // clean.
    ForgetScreenPixels();
    int changedInside = 0;
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) {
        // Inside means inside the region's tile rectangles, not just the pieces added.
        const bool inside = InRects(region.Rects(), x, y);
        const uint8_t* want = inside ? whole.Px(x, y) : before.Px(x, y);
        ASSERT_EQ(0, std::memcmp(held.Px(x, y), want, 4)) << x << ", " << y << (inside ? " inside" : " outside");
        if (inside && std::memcmp(want, before.Px(x, y), 4) != 0) ++changedInside;
      }
    // At least one pixel inside must change, so a primitive that drew nothing cannot pass.
    EXPECT_GT(changedInside, 0);
  }
}

// While a redraw holds the base screen to a region of its own, drawing on
// it keeps to that region and drawing on the other screens to theirs.
TEST_F(ScissorTest, TheBaseScreenKeepsToItsOwnRegion) {
  TestPicture base(kW, kH, 1), front(kW, kH, 2);
  RegisterScreenPixels(base.Px(0, 0), ScreenRole::kBase);
  RegisterScreenPixels(front.Px(0, 0), ScreenRole::kFront);
  TileRegion region, baseRegion;
  region.Add(0, 0, 64, 64);
  baseRegion.Add(32, 32, 8, 8);
  SetScreenScissor(&region);
  SetBaseScissor(&baseRegion);
  // These fresh pictures use the same seeds as base and front, so they give the bytes from before
  // the fills.
  TestPicture baseBefore(kW, kH, 1), frontBefore(kW, kH, 2);
  FillRectBuf(base.Buf(), 0, 0, kW, kH, 0x123456);
  FillRectBuf(front.Buf(), 0, 0, kW, kH, 0x123456);
  SetBaseScissor(nullptr);
  SetScreenScissor(nullptr);
  const uint8_t filled[4] = {0x12, 0x34, 0x56, 0};  // blue, green, red
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 100; ++x) {
      // Only the top-left 100 by 100 corner is checked, which holds both regions and some pixels
      // outside them.
      const bool inBase = x >= 32 && x < 40 && y >= 32 && y < 40, inRegion = x < 64 && y < 64;
      EXPECT_EQ(std::memcmp(base.Px(x, y), inBase ? filled : baseBefore.Px(x, y), 4), 0) << x << "," << y;
      EXPECT_EQ(std::memcmp(front.Px(x, y), inRegion ? filled : frontBefore.Px(x, y), 4), 0) << x << "," << y;
    }
}

TEST_F(ScissorTest, DrawingOutsideARedrawIsRecordedByScreen) {
  TestPicture front(kW, kH, 1), behind(kW, kH, 2), other(kW, kH, 3);
  RegisterScreenPixels(front.Px(0, 0), ScreenRole::kFront);
  RegisterScreenPixels(behind.Px(0, 0), ScreenRole::kBehind);
  TileRegion damage;
  // Taking the damage first empties the record, so only the draws below are counted; the
  // behind-write count is sampled at the same point.
  TakeFrontDamage(&damage);
  const uint64_t writes = BehindWrites();

  // other is not registered, so its fill must not be recorded.
  FillRectBuf(other.Buf(), 0, 0, 50, 50, 0);
  FillRectBuf(front.Buf(), 20, 30, 5, 5, 0);
  // A view of the front screen at an offset counts where it lies on the screen.
  CBuffer view;
  // The view starts at front pixel (200, 100) with the front's stride, so its (1, 2) sized 3 by 4
  // lands on screen 201..203 by 102..105.
  SetupBufferHeader(&view, 100, 100, 32, front.Px(200, 100));
  view.m_nStride = kW * 4;
  FillRectBuf(&view, 1, 2, 3, 4, 0);
  // None of these draws touched the behind screen.
  EXPECT_EQ(BehindWrites(), writes);
  TakeFrontDamage(&damage);
  // Cut to the tiles they touch: 20..24 x 30..34, and 201..203 x 102..105.
  constexpr int t = TileRegion::kTile;
  const auto tiles = [](int left, int top, int right, int bottom) {
    // Turns inclusive pixel bounds into the tile-aligned rectangle that covers them.
    return ScreenRect{left / t * t, top / t * t, (right / t + 1) * t - left / t * t, (bottom / t + 1) * t - top / t * t};
  };
  const std::vector<ScreenRect> expected = {tiles(20, 30, 24, 34), tiles(201, 102, 203, 105)};
  ASSERT_EQ(damage.Rects().size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(damage.Rects()[i].x, expected[i].x);
    EXPECT_EQ(damage.Rects()[i].y, expected[i].y);
    EXPECT_EQ(damage.Rects()[i].w, expected[i].w);
    EXPECT_EQ(damage.Rects()[i].h, expected[i].h);
  }
  TileRegion again;
  TakeFrontDamage(&again);
  // Taking the damage empties the record, so a second take returns nothing.
  EXPECT_TRUE(again.Empty()) << "taken once";

  FillRectBuf(behind.Buf(), 0, 0, 1, 1, 0);
  // A single 1 by 1 fill on the behind screen raises the write count by one.
  EXPECT_EQ(BehindWrites(), writes + 1);
}

}  // namespace
