// Signed colour offsets over a rectangle of a full-size picture: saturation,
// the clamp of the offsets, clipping, and the two paths giving the same
// colours.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "graphics/scene/sprite_draw.h"
#include "tests/graphics/sprite_fixture.h"

namespace {

using namespace sprite_test;

struct Offsets {
  int r, g, b;
};

TEST(ColourOffsetTest, OffsetsSaturateAndClampOnBothPaths) {
  // The offsets cover the full ±255 range, values past it that must clamp (300, 1000, 256, -9999),
  // mixed signs, zero and small values, so each channel is checked on its own.
  const Offsets offsets[] = {{255, 255, 255},     {-255, -255, -255}, {300, 1000, 256},
                             {-256, -300, -9999}, {10, -20, 0},       {0, 0, 0},
                             {40, 50, 60},        {-1, -128, 0},      {0, 5, 9}};
  // Rectangles are inclusive of right and bottom: {10,20,29,25} is 20 columns wide and
  // {10,20,30,25} is 21. The rest start before the picture, run past its right and bottom edges,
  // span the full width, or are a single pixel.
  const RECT rects[] = {{10, 20, 29, 25},       {10, 20, 30, 25}, {-5, -5, 3, 2},
                        {1020, 595, 1100, 700}, {0, 0, 1023, 3},  {7, 7, 7, 7}};
  std::vector<uint8_t> source(kScreenBytes), pattern(kScreenBytes), destination, want;
  Pattern(source.data(), kScreenBytes, 1);
  Pattern(pattern.data(), kScreenBytes, 2);
  // The path flag is global, so it is saved here and put back after the loops for the tests that
  // follow.
  const int oldMmx = g_App.m_bUseMmx;
  for (int mmx : {0, 1})
    for (const Offsets& o : offsets)
      for (const RECT& rc : rects) {
        SCOPED_TRACE(testing::Message() << "mmx " << mmx << " offsets " << o.r << "," << o.g << "," << o.b << " rect "
                                        << rc.left << "," << rc.top << "-" << rc.right << "," << rc.bottom);
        g_App.m_bUseMmx = mmx;
        destination.assign(pattern.begin(), pattern.end());
        want.assign(pattern.begin(), pattern.end());
        // The channels are in blue, green, red order to match bytes 0..2 of a pixel. Clamping
        // first means 300 adds the same as 255 and -9999 the same as -255.
        const int add[3] = {std::clamp(o.b, -255, 255), std::clamp(o.g, -255, 255), std::clamp(o.r, -255, 255)};
        AddColorOffsetRect(&rc, destination.data(), source.data(), o.r, o.g, o.b);
        // The model clips the inclusive rectangle to 0..1023 by 0..599; {-5,-5,3,2} leaves x 0..3
        // and y 0..2.
        for (int y = std::max(0, int{rc.top}); y <= std::min(599, int{rc.bottom}); ++y)
          for (int x = std::max(0, int{rc.left}); x <= std::min(1023, int{rc.right}); ++x) {
            for (int c = 0; c < 3; ++c)
              At(want, x, y)[c] = static_cast<uint8_t>(std::clamp(Px(source.data(), x, y)[c] + add[c], 0, 255));
            // Only the colour bytes are modelled, so the alpha is taken from the result.
            At(want, x, y)[3] = At(destination, x, y)[3];  // the written alpha carries no meaning
          }
        // Outside the rectangle, want keeps the pattern, so any write there fails the comparison.
        EXPECT_TRUE(destination == want);
      }
  g_App.m_bUseMmx = oldMmx;
}

TEST(ColourOffsetTest, FullOffsetsMakeWhiteAndBlackInPlace) {
  std::vector<uint8_t> picture(kScreenBytes);
  const RECT rc{100, 100, 131, 140};
  for (int sign : {1, -1}) {
    Pattern(picture.data(), kScreenBytes, 3);
    const std::vector<uint8_t> before = picture;
    // Source and destination are the same buffer here, which exercises the in-place case.
    AddColorOffsetRect(&rc, picture.data(), picture.data(), 255 * sign, 255 * sign, 255 * sign);
    for (int y = 0; y < 600; ++y)
      for (int x = 0; x < 1024; ++x) {
        // Inclusive bounds give 32 by 41 changed pixels.
        const bool inside = x >= 100 && x <= 131 && y >= 100 && y <= 140;
        for (int c = 0; c < 3; ++c)
          ASSERT_EQ(Px(picture.data(), x, y)[c], inside ? (sign > 0 ? 255 : 0) : Px(before.data(), x, y)[c])
              << x << "," << y;
      }
  }
}

TEST(ColourOffsetTest, RectanglesOutsideChangeNothing) {
  std::vector<uint8_t> picture(kScreenBytes);
  Pattern(picture.data(), kScreenBytes, 4);
  const std::vector<uint8_t> before = picture;
  // Each rectangle is empty after clipping: it starts at x 1024 or y 600, lies wholly at negative
  // coordinates, or has right below left or bottom above top.
  for (const RECT& rc : {RECT{1024, 0, 1100, 10}, RECT{0, 600, 10, 700}, RECT{-20, -20, -1, -1}, RECT{50, 50, 49, 60},
                         RECT{50, 50, 60, 49}})
    AddColorOffsetRect(&rc, picture.data(), picture.data(), 100, 100, 100);
  // A null rectangle must also leave the picture untouched.
  AddColorOffsetRect(nullptr, picture.data(), picture.data(), 100, 100, 100);
  EXPECT_TRUE(picture == before);
}

}  // namespace
