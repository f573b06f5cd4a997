// The nearest-neighbour tables and scalers, the box reductions, the mask
// flip and the grey mask, each against a per-pixel model over whole small
// pictures framed by sentinel bytes.
#include "graphics/picture/scale_kernels.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "graphics/picture/pixel_colour.h"
#include "tests/graphics/test_picture.h"
#include "tests/graphics/vector_widths.h"
#include "tests/graphics/zoom_model.h"

namespace {

// Bytes of sentinel placed before the destination's pixels; the picture starts this many bytes
// into its store.
constexpr size_t kMargin = 64;

// Wraps the global ModelOf, passing the picture's first pixel and its size.
ModelImage ModelOf(TestPicture& p) { return ::ModelOf(p.Px(0, 0), p.Width(), p.Height()); }

// The whole store, margins included: the picture as the model has it and
// the sentinels as they were.
std::vector<uint8_t> Expected(const TestPicture& before, const ModelImage& model) {
  std::vector<uint8_t> out = before.Store();
  // The sentinel bytes outside this range keep their old values, so a write past the picture shows
  // up as a mismatch.
  std::copy(model.px.begin(), model.px.end(), out.begin() + kMargin);
  return out;
}

// Every expected entry is s0 + (i*s + n/2)/n in integer division. For example, n 8, s 2, i 2 gives
// (4+4)/8 = 1, and n 3, s 7, i 2 gives 10 + (14+1)/3 = 15. With n 0 the table is empty.
TEST(ScaleTablesTest, EntriesRoundHalfUpFromTheStart) {
  struct Case {
    int n, s, s0;
    std::vector<int32_t> index;
  } cases[] = {
      {4, 2, 0, {0, 1, 1, 2}},    {8, 2, 0, {0, 0, 1, 1, 1, 1, 2, 2}}, {3, 7, 10, {10, 12, 15}},
      {5, 5, 3, {3, 4, 5, 6, 7}}, {4, 1024, 0, {0, 256, 512, 768}},    {0, 5, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.n << " over " << c.s << " from " << c.s0);
    std::vector<int32_t> index, columns, rows;
    MakeIndexTable(&index, c.n, c.s, c.s0);
    MakeColumnTable(&columns, c.n, c.s, c.s0);
    // The row table scales each index by the row stride passed in (4100 bytes here), and the
    // column table by 4 bytes per pixel.
    MakeRowTable(&rows, c.n, c.s, c.s0, 4100);
    EXPECT_EQ(index, c.index);
    ASSERT_EQ(columns.size(), c.index.size());
    ASSERT_EQ(rows.size(), c.index.size());
    for (size_t i = 0; i < c.index.size(); ++i) {
      EXPECT_EQ(columns[i], c.index[i] * 4);
      EXPECT_EQ(rows[i], c.index[i] * 4100);
    }
  }
  // An enlarging table reaches one past its source extent.
  std::vector<int32_t> wide;
  // (1023*4 + 512)/1024 = 4, so the last entry is 514 while the four source pixels are 510..513.
  MakeIndexTable(&wide, 1024, 4, 510);
  EXPECT_EQ(wide[1023], 514);
}

// The colour copy of a row gives what copying pixel after pixel from the
// left gives, also where the two runs overlap by less than a vector.
TEST(ColourRowCopyTest, EqualsThePixelByPixelCopyAtEveryOverlap) {
  OnEveryVectorWidth([] {
    // The row holds three runs of 40 pixels and the source is the middle one, so shifts from -40
    // to 40 keep the destination inside the row.
    constexpr int kPixels = 40, kRow = 3 * kPixels;
    for (int shift = -kPixels; shift <= kPixels; ++shift) {
      SCOPED_TRACE(testing::Message() << "destination " << shift << " pixels after the source");
      std::vector<uint8_t> row(4 * kRow);
      // Each shift gets its own fixed seed, so a failure repeats with the same bytes.
      std::mt19937 rng(static_cast<uint32_t>(shift + kPixels));
      for (uint8_t& b : row) b = static_cast<uint8_t>(rng());
      std::vector<uint8_t> want(row);
      const size_t from = 4 * kPixels, to = 4 * (kPixels + shift);
      // The reference copies forward on want itself. With shift 1, each step reads the pixel it
      // just wrote, so the first source colour spreads along the whole run.
      for (int i = 0; i < kPixels; ++i) CopyColour(&want[to + 4 * i], &want[from + 4 * i]);
      CopyColourRow(&row[to], &row[from], kPixels);
      EXPECT_EQ(row, want);
    }
  });
}

TEST(ScaleBlitTest, MatchesTheModel) {
  struct Case {
    const char* what;
    int dx, dy, dw, dh, sx, sy, sw, sh, blend;
  } cases[] = {
      {"shrink", 2, 3, 20, 10, 1, 2, 30, 18, 0},
      {"enlarge", 0, 0, 40, 30, 5, 5, 7, 4, 0},
      {"odd steps", 7, 1, 13, 27, 3, 0, 29, 11, 0},
      {"cut at the right and bottom squeezes the whole source", 25, 20, 30, 20, 0, 0, 33, 21, 0},
      {"blended by the source alpha", 4, 4, 30, 20, 2, 1, 25, 17, 1},
      {"enlarged at the source's edge stays inside it", 0, 0, 40, 30, 30, 18, 3, 3, 0},
      {"left of and above the destination is cut", -5, -3, 20, 10, 0, 0, 20, 10, 0},
      {"nothing for no width", 3, 3, 0, 10, 0, 0, 10, 10, 0},
      {"nothing for a negative height", 3, 3, 10, -4, 0, 0, 10, 10, 0},
      {"nothing past the right edge", 40, 3, 10, 10, 0, 0, 10, 10, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The destination gets sentinel margins. The source is exactly 33 by 21, so the "cut" and
    // "edge" cases also test that no source read goes past it.
    TestPicture dst(40, 30, 1, kMargin), src(33, 21, 2);
    ModelImage model = ModelOf(dst);
    // The model is taken from copies of both pictures before ScaleBlit runs, so it starts from the
    // same destination bytes.
    ModelScale(model, {c.dx, c.dy, c.dw, c.dh}, ModelOf(src), {c.sx, c.sy, c.sw, c.sh}, c.blend != 0);
    const std::vector<uint8_t> want = Expected(dst, model);
    ScaleBlit(dst.Buf(), c.dx, c.dy, c.dw, c.dh, src.Buf(), c.sx, c.sy, c.sw, c.sh, c.blend);
    EXPECT_EQ(dst.Store(), want);
  }
}

// The per-channel sum of each n x n block shifted right by 2 or 4; the
// destination alpha stays. Blocks not wholly inside both pictures are skipped.
ModelImage ModelShrink(const ModelImage& s, int sx, int sy, ModelImage d, ModelRect r, int n) {
  // Shifting by 2 divides a 2x2 sum of four values by 4, and shifting by 4 divides a 4x4 sum of
  // sixteen by 16. For example, 10, 11, 12 and 13 sum to 46, and 46 >> 2 is 11.
  const int shift = n == 2 ? 2 : 4;
  for (int j = 0; j < r.h; ++j)
    for (int i = 0; i < r.w; ++i) {
      const int x0 = sx + n * i, y0 = sy + n * j;
      // A block partly outside the source, such as one starting at x -3, is skipped whole rather
      // than averaged over fewer pixels.
      if (!d.Holds(r.x + i, r.y + j) || !s.Holds(x0, y0) || !s.Holds(x0 + n - 1, y0 + n - 1)) continue;
      for (int k = 0; k < 3; ++k) {
        int sum = 0;
        for (int y = 0; y < n; ++y)
          for (int x = 0; x < n; ++x) sum += s.At(x0 + x, y0 + y)[k];
        d.At(r.x + i, r.y + j)[k] = static_cast<uint8_t>(sum >> shift);
      }
    }
  return d;
}

TEST(ShrinkTest, BoxesAverageTheirBlocks) {
  struct Case {
    const char* what;
    int n, sx, sy, dx, dy, dw, dh;
  } cases[] = {
      {"half", 2, 0, 0, 0, 0, 20, 15},
      {"half, offset", 2, 3, 1, 5, 4, 12, 9},
      {"half, cut by the destination", 2, 0, 0, 30, 25, 20, 15},
      {"half, cut by the source", 2, 30, 20, 0, 0, 10, 10},
      {"quarter", 4, 0, 0, 0, 0, 10, 7},
      {"quarter, offset", 4, 2, 5, 31, 2, 10, 7},
      {"half from before the source's start", 2, -3, -2, 0, 0, 10, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TestPicture dst(40, 30, 3, kMargin), src(40, 30, 4);
    // ModelShrink takes the destination model by value and returns the changed copy.
    const ModelImage model = ModelShrink(ModelOf(src), c.sx, c.sy, ModelOf(dst), {c.dx, c.dy, c.dw, c.dh}, c.n);
    const std::vector<uint8_t> want = Expected(dst, model);
    (c.n == 2 ? Shrink2x : Shrink4x)(src.Buf(), c.sx, c.sy, dst.Buf(), c.dx, c.dy, c.dw, c.dh);
    EXPECT_EQ(dst.Store(), want);
  }
}

// Boxes only when allowed and the sizes are an exact half or quarter.
TEST(ShrinkTest, SelectTakesBoxesOnlyForExactHalvesAndQuarters) {
  struct Case {
    int sw, sh, dw, dh, boxes;
    int box;  // 0: scaled
  } cases[] = {
      {40, 30, 20, 15, 1, 2}, {40, 28, 10, 7, 1, 4},  {40, 30, 20, 15, 0, 0},
      {40, 30, 20, 14, 1, 0}, {39, 30, 13, 10, 1, 0}, {40, 28, 10, 7, 2, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.sw << "x" << c.sh << " to " << c.dw << "x" << c.dh << " boxes " << c.boxes);
    TestPicture dst(40, 30, 5, kMargin), src(40, 30, 6);
    ModelImage model = ModelOf(dst);
    // The destination corner (1, 2) is the same in the model and in the call, so only the choice
    // of method differs.
    if (c.box)
      model = ModelShrink(ModelOf(src), 0, 0, model, {1, 2, c.dw, c.dh}, c.box);
    else
      ModelScale(model, {1, 2, c.dw, c.dh}, ModelOf(src), {0, 0, c.sw, c.sh});
    const std::vector<uint8_t> want = Expected(dst, model);
    ScaleBlitSelect(dst.Buf(), 1, 2, c.dw, c.dh, src.Buf(), 0, 0, c.sw, c.sh, c.boxes);
    EXPECT_EQ(dst.Store(), want);
  }
}

// Destination row j is the source's row counted from its last upward.
TEST(ScaleChannelFlipTest, RescalesBottomUpRows) {
  struct Case {
    int sw, sh, dw, dh;
  } cases[] = {{5, 3, 10, 6}, {12, 9, 5, 4}, {7, 7, 7, 7}, {3, 2, 16, 11}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.sw << "x" << c.sh << " to " << c.dw << "x" << c.dh);
    // Source rows are padded to a multiple of 4 bytes at one byte per pixel (width 5 gives 8,
    // width 12 stays 12). Each destination row has 5 spare bytes of 0xEE that must stay untouched.
    const int sourceRow = (c.sw + 3) & ~3, destinationRow = c.dw + 5;
    std::vector<uint8_t> source(size_t(sourceRow) * c.sh);
    for (size_t i = 0; i < source.size(); ++i) source[i] = static_cast<uint8_t>(i * 37 + 11);
    std::vector<uint8_t> got(size_t(destinationRow) * c.dh, 0xEE), want = got;
    for (int j = 0; j < c.dh; ++j)
      for (int i = 0; i < c.dw; ++i) {
        // The nearest source row is clamped to the last row and then counted from the bottom. With
        // sh 3, destination row 0 reads source row 2.
        const int row = c.sh - 1 - std::min(NearestIndex(j, c.dh, c.sh, 0), c.sh - 1);
        const int column = std::min(NearestIndex(i, c.dw, c.sw, 0), c.sw - 1);
        want[size_t(j) * destinationRow + i] = source[size_t(row) * sourceRow + column];
      }
    ScaleChannelFlip(source.data(), c.sw, c.sh, sourceRow, got.data(), c.dw, c.dh, destinationRow);
    EXPECT_EQ(got, want);
  }
}

// B = G = R = trunc(m * factor), opaque where that is not 0; the factor held
// to 0..1.
TEST(ScaleMaskToGrayTest, GreyByCoverage) {
  struct Case {
    float factor;
    // Per the comment above the test, factors 2 and -1 are held to 1 and 0, so their exact
    // fractions are 1/1 and 0/1.
    int num, den;  // the factor as held, exactly
  } cases[] = {{0.5f, 1, 2}, {1.0f, 1, 1}, {2.0f, 1, 1}, {0.25f, 1, 4}, {-1.0f, 0, 1}};
  // The mask is one byte per pixel, 6 pixels to a row, stored in 8-byte rows.
  const int mw = 6, mh = 5, rowBytes = 8;
  std::vector<uint8_t> mask(size_t(rowBytes) * mh);
  for (size_t i = 0; i < mask.size(); ++i) mask[i] = static_cast<uint8_t>(i * 53);
  mask[0] = 1;  // 1 * 0.5 is 0: transparent
  for (const Case& c : cases) {
    SCOPED_TRACE(c.factor);
    TestPicture dst(20, 16, 7, kMargin);
    ModelImage model = ModelOf(dst);
    const ModelRect r{3, 2, 24, 20};  // cut at the right and bottom
    // Clipping gives w = min(24, 20-3) = 17 and h = min(20, 16-2) = 14. The model stretches the
    // mask over this clipped 17 by 14 area, not the asked 24 by 20.
    const int w = std::min(r.w, model.w - r.x), h = std::min(r.h, model.h - r.y);
    for (int j = 0; j < h; ++j)
      for (int i = 0; i < w; ++i) {
        const uint8_t m = mask[size_t(std::min(NearestIndex(j, h, mh, 0), mh - 1)) * rowBytes +
                               std::min(NearestIndex(i, w, mw, 0), mw - 1)];
        // Integer division truncates, so m 1 at 1/2 gives 0, and 0 makes the pixel transparent.
        const auto v = static_cast<uint8_t>(m * c.num / c.den);
        uint8_t* p = model.At(r.x + i, r.y + j);
        p[0] = p[1] = p[2] = v;
        p[3] = v ? 255 : 0;
      }
    const std::vector<uint8_t> want = Expected(dst, model);
    ScaleMaskToGray(mask.data(), mw, mh, rowBytes, dst.Buf(), r.x, r.y, r.w, r.h, c.factor);
    EXPECT_EQ(dst.Store(), want);
  }
}

}  // namespace
