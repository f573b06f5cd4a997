// The centred zoom, the turned zoom and the rotation, against per-pixel
// models on whole pictures (the screens' 1024 x 600 where the centre counts).
#include "graphics/effects/zoom_kernels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <vector>

#include "tests/graphics/test_picture.h"
#include "tests/graphics/zoom_model.h"

namespace {

constexpr int kW = 1024, kH = 600;
constexpr ModelRect kWhole{0, 0, kW, kH};

// Views the test picture's pixels from Px(0, 0) in place.
ModelImage ModelOf(TestPicture& p) { return ::ModelOf(p.Px(0, 0), p.Width(), p.Height()); }

bool SameRect(const ZoomRect& a, const ModelRect& b) { return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h; }

// Each rectangle is centred by subtracting half its truncated size: factor 5 takes 1024 / 5 =
// 204.8 -> 204 and 600 / 5 -> 120, starting at x = 512 - 102 = 410, y = 300 - 60 = 240.
TEST(ZoomCenterTest, RectanglesByFactor) {
  struct Case {
    float factor;
    ModelRect source, destination;
    bool reported;
  } cases[] = {
      {0.5f, kWhole, {256, 150, 512, 300}, true},
      {2.0f, {256, 150, 512, 300}, kWhole, false},
      {1.0f, kWhole, kWhole, false},
      {255.0f / 205.0f, {101, 59, 823, 482}, kWhole, false},
      {5.0f, {410, 240, 204, 120}, kWhole, false},
      {255.0f, {510, 299, 4, 2}, kWhole, false},
      {204.0f / 255.0f, kWhole, {103, 60, 819, 480}, true},
      {1.0f / 255.0f, kWhole, {510, 299, 4, 2}, true},
  };
  TestPicture src(kW, kH, 1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.factor);
    TestPicture dst(kW, kH, 2);
    ModelImage model = ModelOf(dst);
    ModelScale(model, c.destination, ModelOf(src), c.source);
    // Preset to -1 so a call that leaves the rectangle unreported stays visible.
    ZoomRect out{-1, -1, -1, -1};
    // The last argument 1 asks for drawing; the whole dst store must match the model.
    ZoomCenter(src.Buf(), dst.Buf(), c.factor, &out, 1);
    EXPECT_EQ(dst.Store(), model.px);
    if (c.reported)
      EXPECT_TRUE(SameRect(out, c.destination)) << out.x << "," << out.y << " " << out.w << "x" << out.h;
    else
      EXPECT_EQ(out.x, -1) << "only a shrink reports its rectangle";
  }
}

TEST(ZoomCenterTest, ReportsWithoutDrawing) {
  TestPicture src(kW, kH, 3), dst(kW, kH, 4);
  const std::vector<uint8_t> before = dst.Store();
  struct Case {
    float factor;
    int apply;
    ModelRect reported;
  } cases[] = {{0.5f, 0, {256, 150, 512, 300}}, {0.0f, 1, {512, 300, 0, 0}}, {0.0f, 0, {512, 300, 0, 0}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.factor << " apply " << c.apply);
    ZoomRect out{};
    ZoomCenter(src.Buf(), dst.Buf(), c.factor, &out, c.apply);
    EXPECT_TRUE(SameRect(out, c.reported));
    EXPECT_EQ(dst.Store(), before);
  }
  // A null rectangle with apply 0 must still leave dst alone.
  ZoomCenter(src.Buf(), dst.Buf(), 2.0f, nullptr, 0);
  EXPECT_EQ(dst.Store(), before);
}

// (sin, cos) * 128 truncated: 72 degrees (121, 39), 144 (75, -103), 216
// (-75, -103), 288 (-121, 39), a whole turn (0, 128).
TEST(ZoomRotateCenterTest, TurnsTheZoomAboutTheCentre) {
  // sn and cs are the model's turn as (sin, cos) * 128; a zoom below 1 shrinks the whole source
  // into a centred rectangle, 0.5 giving 512 x 300 at (256, 150).
  struct Case {
    float zoom, angle;
    int sn, cs;
    ModelRect source, destination;
  } cases[] = {
      {1.0f, 0.0f, 0, 128, kWhole, kWhole},
      {255.0f / 205.0f, 72.0f, 121, 39, {101, 59, 823, 482}, kWhole},
      {2.0f, 144.0f, 75, -103, {256, 150, 512, 300}, kWhole},
      {5.0f, 216.0f, -75, -103, {410, 240, 204, 120}, kWhole},
      {1.0f, 288.0f, -121, 39, kWhole, kWhole},
      {255.0f, 360.0f, 0, 128, {510, 299, 4, 2}, kWhole},
      {0.5f, 90.0f, 128, 0, kWhole, {256, 150, 512, 300}},
      {1.0f, -90.0f, -128, 0, kWhole, kWhole},
  };
  TestPicture src(kW, kH, 5);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.zoom << " at " << c.angle);
    TestPicture dst(kW, kH, 6);
    ModelImage model = ModelOf(dst);
    ModelZoomRotate(model, c.destination, ModelOf(src), c.source, c.sn, c.cs);
    ZoomRotateCenter(dst.Buf(), src.Buf(), c.zoom, c.angle);
    EXPECT_EQ(dst.Store(), model.px);
  }
  TestPicture dst(kW, kH, 7);
  const std::vector<uint8_t> before = dst.Store();
  ZoomRotateCenter(dst.Buf(), src.Buf(), 0.0f, 45.0f);
  EXPECT_EQ(dst.Store(), before) << "no zoom, no picture";
}

TEST(ZoomRotateCenterTest, AWholeTurnAtFullZoomIsTheZoomAlone) {
  // turned and zoomed are built alike, so any difference comes from the two kernels alone; at 360
  // degrees sn 0 and cs 128 reduce the turn to the identity.
  TestPicture src(kW, kH, 8), turned(kW, kH, 9), zoomed(kW, kH, 9);
  ZoomRotateCenter(turned.Buf(), src.Buf(), 255.0f, 360.0f);
  ZoomCenter(src.Buf(), zoomed.Buf(), 255.0f, nullptr, 1);
  EXPECT_EQ(turned.Store(), zoomed.Store());
}

// Destination (dx + i, dy + j) from the source at (cx, cy) + the turned
// (i - cx, j - cy); left alone outside the destination or the source.
void ModelRotate(ModelImage& d, int dx, int dy, const ModelImage& s, int w, int h, int cx, int cy, int sn, int cs,
                 bool blend) {
  for (int j = 0; j < h; ++j)
    for (int i = 0; i < w; ++i) {
      // FloorDiv rounds toward minus infinity, so negative offsets land one pixel further left or
      // up than truncation would put them.
      const int x = cx + FloorDiv(cs * (i - cx) + sn * (j - cy), 128);
      const int y = cy + FloorDiv(cs * (j - cy) - sn * (i - cx), 128);
      // Pixels mapped outside either picture are skipped, leaving the destination's bytes as they
      // were.
      if (!d.Holds(dx + i, dy + j) || !s.Holds(x, y)) continue;
      uint8_t* q = d.At(dx + i, dy + j);
      const uint8_t* p = s.At(x, y);
      for (int k = 0; k < 3; ++k)
        q[k] = blend ? static_cast<uint8_t>(q[k] + FloorDiv((p[k] - q[k]) * p[3], 256)) : p[k];
    }
}

TEST(RotateBlitTest, TurnsTheWindowAboutItsCentre) {
  struct Case {
    const char* what;
    int dx, dy, w, h, cx, cy;
    float angle;
    int sn, cs, blend;
  } cases[] = {
      {"unturned", 3, 2, 16, 12, 8, 6, 0.0f, 0, 128, 0},
      {"a quarter", 5, 4, 16, 12, 8, 6, 90.0f, 128, 0, 0},
      {"an eighth, the corners falling outside", 5, 4, 16, 12, 8, 6, 45.0f, 90, 90, 0},
      {"back by 72 degrees about a corner", 0, 0, 20, 20, 0, 0, -72.0f, -121, 39, 0},
      {"half a turn, blended", 2, 2, 16, 12, 8, 6, 180.0f, 0, -128, 1},
      {"cut at every edge", -4, 15, 40, 12, 8, 6, 144.0f, 75, -103, 1},
  };
  TestPicture src(16, 12, 10);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The fourth argument 64 puts Px(0, 0) at byte 64 of the store, so the model is copied in at
    // that offset and the bytes before it must stay as built.
    TestPicture dst(30, 20, 11, 64);
    ModelImage model = ModelOf(dst);
    ModelRotate(model, c.dx, c.dy, ModelOf(src), c.w, c.h, c.cx, c.cy, c.sn, c.cs, c.blend != 0);
    std::vector<uint8_t> want = dst.Store();
    std::copy(model.px.begin(), model.px.end(), want.begin() + 64);
    RotateBlit(dst.Buf(), c.dx, c.dy, src.Buf(), c.w, c.h, c.cx, c.cy, c.angle, c.blend);
    EXPECT_EQ(dst.Store(), want);
  }
}

}  // namespace

// A centre from a script may lie anywhere: unturned, the window still shows
// the source as it is; turned, so far a centre leaves it untouched; a window
// at the ends of the int range draws nothing. None of it overflows.
TEST(RotateBlitTest, FarCentresAndWindowsTurnWithoutOverflow) {
  constexpr int kFar = 1 << 30;
  TestPicture src(16, 12, 12);
  {
    TestPicture dst(30, 20, 13, 64);
    std::vector<uint8_t> want = dst.Store();
    for (int j = 0; j < 12; ++j)
      for (int i = 0; i < 16; ++i)
        std::copy(src.Px(i, j), src.Px(i, j) + 3, want.begin() + 64 + ((j + 2) * 30 + i + 3) * 4);
    // A centre 2^30 away at angle 0 must still copy each source pixel's three colour bytes
    // straight to (i + 3, j + 2), leaving every fourth byte.
    RotateBlit(dst.Buf(), 3, 2, src.Buf(), 16, 12, kFar, -kFar, 0.0f, 0);
    EXPECT_EQ(dst.Store(), want);
  }
  struct Case {
    int dx, dy, w, h, cx, cy;
    float angle;
  } cases[] = {{0, 0, 30, 20, kFar, kFar, 30.0f},
               {0, 0, 30, 20, INT_MIN, INT_MAX, -144.0f},
               {INT_MIN, INT_MIN, INT_MAX, INT_MAX, 8, 6, 45.0f},
               {INT_MAX, 0, INT_MAX, 20, 8, 6, 45.0f}};
  // Centres at 2^30 or at the int limits send every sample off the source, and windows at INT_MIN
  // or INT_MAX lie off the 30 x 20 destination, so even blending leaves every byte.
  for (const Case& c : cases) {
    TestPicture dst(30, 20, 14, 64);
    const std::vector<uint8_t> before = dst.Store();
    RotateBlit(dst.Buf(), c.dx, c.dy, src.Buf(), c.w, c.h, c.cx, c.cy, c.angle, 1);
    EXPECT_EQ(dst.Store(), before) << c.dx << " " << c.cx;
  }
}
