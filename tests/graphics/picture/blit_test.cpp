// Every blit on random pictures against the arithmetic written out per pixel,
// on both paths, over a table of placements that clip at every edge. The
// destination carries sentinel bytes around it and the whole storage is
// compared, so a write anywhere else fails; sources have their exact size, so
// the address sanitizer fails any read past them.
#include "graphics/picture/blit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <string>

#include "graphics/picture/blend_row.h"
#include "tests/graphics/test_picture.h"
#include "tests/graphics/vector_widths.h"

namespace {

// Op selects the blit under test. ExpectPixel and RunBlit switch on it, and HasMmxPath and
// CutsLeft sort it.
enum class Op { kCopy, kFill, kAlphaBlit, kBlendBlit, kOpacity, kAlphaMix, kTintCopy, kTintAlpha, kTintRGBA };

// One row of the op table. The meaning of param depends on op. color is the fill for kFill and the
// tint for the tint ops; for kTintRGBA its top byte is also the tint amount.
struct OpCase {
  const char* name;
  Op op;
  int param;  // alpha, opacity, tint amount or the alpha flag of BltTintRGBA
  COLORREF color;
};

// Out-of-range params such as -5, 300, -7, 999, -40 and 1000 test the blits' own handling. For
// each one the expectation follows ExpectPixel: BlendBlit clamps to 0..255, opacity of 255 or more
// means plain source alpha, and tint amounts pass through unchanged.
constexpr OpCase kOps[] = {
    {"CopyBufferRect", Op::kCopy, 0, 0},
    {"FillRectBuf", Op::kFill, 0, 0x00C08040},
    {"AlphaBlit", Op::kAlphaBlit, 0, 0},
    {"BlendBlit-5", Op::kBlendBlit, -5, 0},
    {"BlendBlit1", Op::kBlendBlit, 1, 0},
    {"BlendBlit128", Op::kBlendBlit, 128, 0},
    {"BlendBlit255", Op::kBlendBlit, 255, 0},
    {"BlendBlit300", Op::kBlendBlit, 300, 0},
    {"AlphaBlitOpacity-7", Op::kOpacity, -7, 0},
    {"AlphaBlitOpacity3", Op::kOpacity, 3, 0},
    {"AlphaBlitOpacity200", Op::kOpacity, 200, 0},
    {"AlphaBlitOpacity254", Op::kOpacity, 254, 0},
    {"AlphaBlitOpacity255", Op::kOpacity, 255, 0},
    {"AlphaBlitOpacity999", Op::kOpacity, 999, 0},
    {"BltAlphaMix", Op::kAlphaMix, 0, 0},
    {"BltTintCopy128", Op::kTintCopy, 128, 0x00000000},
    {"BltTintCopy77", Op::kTintCopy, 77, 0x00FF8001},
    {"BltTintCopy-40", Op::kTintCopy, -40, 0x00102030},
    {"BltTintCopy1000", Op::kTintCopy, 1000, 0x00FFFFFF},
    {"BltTintAlpha0", Op::kTintAlpha, 0, 0x00FFFFFF},
    {"BltTintAlpha200", Op::kTintAlpha, 200, 0x000080FF},
    {"BltTintRGBA-copy", Op::kTintRGBA, 0, 0x40302010},
    {"BltTintRGBA-alpha", Op::kTintRGBA, 1, 0xC0FF00FF},
};

// dw, dh and sw, sh are picture sizes. dx, dy and w, h give the requested rectangle. sx, sy is the
// source corner. The test clips each pixel itself from these values, so any placement is valid
// input.
struct Placement {
  const char* name;
  int dw, dh;  // destination
  int sw, sh;  // source (and the second picture of BltAlphaMix)
  int dx, dy, w, h, sx, sy;
};

// The rows cover these cases: interior rectangles of even and odd width, for the parity that picks
// the path; tails of the vector loop; clipping at each edge; rectangles wholly outside; zero and
// negative sizes; sources out of range; and int extremes, which the test handles in 64-bit
// arithmetic.
constexpr Placement kPlacements[] = {
    {"inside-even", 16, 8, 16, 8, 1, 1, 10, 5, 2, 1},
    {"inside-odd", 16, 8, 16, 8, 1, 1, 9, 5, 2, 1},
    {"one-pixel", 16, 8, 16, 8, 3, 2, 1, 1, 0, 0},
    {"two-pixels", 16, 8, 16, 8, 3, 2, 2, 1, 5, 5},
    {"simd-tail-6", 40, 3, 40, 3, 0, 0, 6, 3, 1, 0},
    {"simd-tail-14", 40, 3, 40, 3, 1, 0, 14, 3, 3, 0},
    {"simd-tail-34", 40, 3, 40, 3, 2, 0, 34, 3, 0, 0},
    {"simd-long-38", 40, 3, 40, 3, 1, 0, 38, 3, 1, 0},
    {"whole", 24, 4, 24, 4, 0, 0, 24, 4, 0, 0},
    {"right-edge", 16, 8, 32, 8, 12, 0, 10, 4, 0, 0},
    {"right-edge-odd", 15, 8, 32, 8, 12, 0, 10, 4, 0, 0},
    {"bottom-edge", 16, 8, 16, 16, 0, 6, 8, 10, 0, 0},
    {"left-cut", 16, 8, 16, 8, -3, 1, 10, 4, 0, 0},
    {"left-cut-even", 16, 8, 16, 8, -4, 1, 10, 4, 0, 0},
    {"top-cut", 16, 8, 16, 8, 1, -2, 8, 5, 0, 0},
    {"all-edges", 6, 5, 16, 16, -3, -2, 12, 10, 1, 1},
    {"at-right", 16, 8, 16, 8, 16, 0, 4, 4, 0, 0},
    {"at-bottom", 16, 8, 16, 8, 0, 8, 4, 4, 0, 0},
    {"left-of-all", 16, 8, 16, 8, -10, 0, 10, 4, 0, 0},
    {"zero-width", 16, 8, 16, 8, 1, 1, 0, 4, 0, 0},
    {"negative-size", 16, 8, 16, 8, 1, 1, -4, -4, 0, 0},
    {"source-past-right", 16, 8, 8, 8, 0, 0, 10, 4, 3, 0},
    {"source-past-bottom", 16, 8, 16, 4, 0, 0, 8, 6, 0, 1},
    {"source-negative", 16, 8, 16, 8, 2, 2, 8, 4, -3, -1},
    {"source-outside", 16, 8, 8, 8, 0, 0, 8, 4, 9, 0},
    {"extreme", 16, 8, 16, 8, INT_MIN, INT_MIN, INT_MAX, INT_MAX, INT_MAX, 0},
    {"extreme-right", 16, 8, 16, 8, 4, 4, INT_MAX, INT_MAX, 0, 0},
};

// The per-pixel arithmetic of the two paths.
uint8_t Plain(int s, int u, int k) { return static_cast<uint8_t>(u + (((s - u) * k) >> 8)); }
// Halves the weight to 7 bits and clamps. For s=255, u=0, k=255, Plain gives 65025>>8=254 but Mmx
// gives 255*127>>7=253. For s=0, u=255, k=255, Plain gives 0 but Mmx gives 255-254=1. So each path
// needs its own expectation.
uint8_t Mmx(int s, int u, int k) { return static_cast<uint8_t>(std::clamp(u + (((s - u) * (k >> 1)) >> 7), 0, 255)); }

// Only these four ops may take the two-pixel path; ExpectPixel applies Plain arithmetic to every
// other op.
bool HasMmxPath(Op op) {
  return op == Op::kAlphaBlit || op == Op::kBlendBlit || op == Op::kOpacity || op == Op::kAlphaMix;
}
// Ops whose own clipping first shortens the width by a negative dx, before the parity is taken.
bool CutsLeft(Op op) { return op == Op::kAlphaBlit || op == Op::kBlendBlit || op == Op::kOpacity; }

// The width the blit's own clipping leaves, whose parity picks the path.
int64_t RuleWidth(Op op, const Placement& p) {
  int64_t x = p.dx;
  int64_t w = p.w;
  if (CutsLeft(op) && x < 0) {
    w += x;
    x = 0;
  }
  return std::min<int64_t>(w, p.dw - x);
}

// Mixes source s over under u with weight k. u may be d itself; each channel is read before it is
// written, and u[3] is read before d[3] is stored. On the two-pixel path alpha mixes like a
// colour. On the plain path alpha keeps under's value (keepAlpha) or becomes k.
void BlendPixel(uint8_t* d, const uint8_t* s, const uint8_t* u, int k, bool mmx, bool keepAlpha) {
  for (int c = 0; c < 3; ++c) d[c] = mmx ? Mmx(s[c], u[c], k) : Plain(s[c], u[c], k);
  d[3] = mmx ? Mmx(s[3], u[3], k) : keepAlpha ? u[3] : static_cast<uint8_t>(k);
}

// Moves each colour channel toward the tint by m/256, taking the tint byte from bits 16-23 for
// channel 0 and bits 0-7 for channel 2. With blend, the tinted value is mixed over the current
// destination by source alpha. Alpha always copies the source.
void TintPixel(uint8_t* d, const uint8_t* s, COLORREF color, int m, bool blend) {
  const int tint[3] = {int(color >> 16 & 0xFF), int(color >> 8 & 0xFF), int(color & 0xFF)};
  for (int c = 0; c < 3; ++c) {
    const uint8_t t = static_cast<uint8_t>(s[c] + (((tint[c] - s[c]) * m) >> 8));
    d[c] = blend ? Plain(t, d[c], s[3]) : t;
  }
  d[3] = s[3];
}

// Rewrites d in place to the value the blit must leave there. s is null only for kFill, and b is
// used only by kAlphaMix. Opacity example: param 200 with source alpha 128 gives k = 128*200>>8 =
// 100.
void ExpectPixel(const OpCase& oc, uint8_t* d, const uint8_t* s, const uint8_t* b, bool mmx) {
  switch (oc.op) {
    case Op::kCopy: std::copy(s, s + 4, d); break;
    case Op::kFill:
      d[0] = oc.color >> 16 & 0xFF, d[1] = oc.color >> 8 & 0xFF, d[2] = oc.color & 0xFF, d[3] = 0;
      break;
    case Op::kAlphaBlit: BlendPixel(d, s, d, s[3], mmx, false); break;
    case Op::kBlendBlit: BlendPixel(d, s, d, std::clamp(oc.param, 0, 255), mmx, true); break;
    case Op::kOpacity: {
      const int k = oc.param >= 255 ? s[3] : (s[3] * std::max(oc.param, 0)) >> 8;
      BlendPixel(d, s, d, k, mmx, false);
      break;
    }
    case Op::kAlphaMix: BlendPixel(d, s, b, s[3], mmx, false); break;
    case Op::kTintCopy: TintPixel(d, s, oc.color, oc.param, false); break;
    case Op::kTintAlpha: TintPixel(d, s, oc.color, oc.param, true); break;
    // The alpha byte of color is the tint amount, so 0x40302010 tints by 64/256 toward the low 24
    // bits; a non-zero param selects blending.
    case Op::kTintRGBA: TintPixel(d, s, oc.color & 0xFFFFFF, int(oc.color >> 24), oc.param != 0); break;
  }
}

// Passes each placement straight through. BltTint and BltTintRGBA take the source first, with
// source coordinates before destination ones. The BltAlphaMix under picture is read one column
// right of sx; for sx == INT_MAX the column is 0, so the +1 cannot overflow.
void RunBlit(const OpCase& oc, const Placement& p, CBuffer* d, CBuffer* s, CBuffer* b) {
  const int bx = p.sx == INT_MAX ? 0 : p.sx + 1;  // the second picture lies one to the right
  switch (oc.op) {
    case Op::kCopy: CopyBufferRect(d, p.dx, p.dy, p.w, p.h, s, p.sx, p.sy); break;
    case Op::kFill: FillRectBuf(d, p.dx, p.dy, p.w, p.h, oc.color); break;
    case Op::kAlphaBlit: AlphaBlit(d, p.dx, p.dy, p.w, p.h, s, p.sx, p.sy); break;
    case Op::kBlendBlit: BlendBlit(d, p.dx, p.dy, p.w, p.h, s, p.sx, p.sy, oc.param); break;
    case Op::kOpacity: AlphaBlitOpacity(d, p.dx, p.dy, p.w, p.h, s, p.sx, p.sy, oc.param); break;
    case Op::kAlphaMix: BltAlphaMix(d, p.dx, p.dy, p.w, p.h, s, p.sx, p.sy, b, bx, p.sy); break;
    case Op::kTintCopy: BltTint(s, d, p.sx, p.sy, p.dx, p.dy, p.w, p.h, oc.color, oc.param, 0); break;
    case Op::kTintAlpha: BltTint(s, d, p.sx, p.sy, p.dx, p.dy, p.w, p.h, oc.color, oc.param, 1); break;
    case Op::kTintRGBA: BltTintRGBA(s, d, p.sx, p.sy, p.dx, p.dy, p.w, p.h, oc.color, oc.param); break;
  }
}

// For every op, placement and switch value, the test copies dst's whole storage, margin included,
// as the expectation. It then rewrites only the pixels inside both the requested rectangle and the
// source, runs the blit, and compares everything. seed grows per picture, so no two pictures share
// contents.
TEST(BlitTest, EveryBlitMatchesItsArithmeticOnEveryPlacementAndPath) {
  uint32_t seed = 1;
  for (const OpCase& oc : kOps) {
    for (const Placement& p : kPlacements) {
      for (int flag : {0, 1, 2}) {
        SCOPED_TRACE(std::string(oc.name) + " " + p.name + " switch " + std::to_string(flag));
        constexpr size_t kMargin = 32;
        TestPicture dst(p.dw, p.dh, seed++, kMargin);
        TestPicture src(p.sw, p.sh, seed++);
        TestPicture under(p.sw, p.sh, seed++);
        dst.SetMmx(flag);

        std::vector<uint8_t> want = dst.Store();
        // The two-pixel result is expected only for switch value 1, an op that has the path, and
        // an even width after the blit's own clipping. Switch value 2 expects the same plain
        // arithmetic as 0.
        const bool mmx = flag == 1 && HasMmxPath(oc.op) && RuleWidth(oc.op, p) % 2 == 0;
        // Same under column as RunBlit, in int64 so that sx+1 is exact.
        const int64_t bx = p.sx == INT_MAX ? 0 : int64_t{p.sx} + 1;
        for (int y = 0; y < p.dh; ++y) {
          for (int x = 0; x < p.dw; ++x) {
            // In int64 so that dx = INT_MIN cannot overflow. A pixel outside the requested
            // rectangle must stay unchanged.
            const int64_t ox = x - int64_t{p.dx}, oy = y - int64_t{p.dy};
            if (ox < 0 || oy < 0 || ox >= p.w || oy >= p.h) continue;
            const int64_t sx = p.sx + ox, sy = p.sy + oy, ux = bx + ox;
            // Source clipping is per pixel. For "source-past-right", with sx=3 and sw=8, offsets
            // 0..4 are drawn and 5..9 keep their old value. kFill has no source, so it skips this
            // check.
            if (oc.op != Op::kFill && (sx < 0 || sy < 0 || sx >= p.sw || sy >= p.sh)) continue;
            if (oc.op == Op::kAlphaMix && (ux < 0 || ux >= p.sw)) continue;
            // The pixel rows of the stored bytes begin kMargin bytes in, after the leading
            // sentinel bytes.
            uint8_t* w = want.data() + kMargin + (size_t(y) * p.dw + x) * 4;
            const uint8_t* b = oc.op == Op::kAlphaMix ? under.Px(int(ux), int(sy)) : nullptr;
            ExpectPixel(oc, w, oc.op == Op::kFill ? nullptr : src.Px(int(sx), int(sy)), b, mmx);
          }
        }
        RunBlit(oc, p, dst.Buf(), src.Buf(), under.Buf());
        // ASSERT stops at the first failing combination, and the scoped trace names it.
        ASSERT_EQ(dst.Store(), want);
      }
    }
  }
}

// Long rows of every width up to a few SIMD blocks, so each tail length of the
// vector loop meets the per-pixel arithmetic.
TEST(BlitTest, MmxRowsOfEveryWidthMatchTheTwoPixelArithmetic) {
  // Even widths only, since an even width is what lets these blits take the two-pixel path. Each
  // picture's three rows are contiguous, so index i runs over all w*3 pixels.
  for (int w = 2; w <= 40; w += 2) {
    SCOPED_TRACE(w);
    TestPicture dst(w, 3, 100 + w);
    TestPicture src(w, 3, 200 + w);
    TestPicture under(w, 3, 300 + w);
    TestPicture mix(w, 3, 400 + w);
    dst.SetMmx(1);
    mix.SetMmx(1);
    std::vector<uint8_t> want = dst.Store();
    std::vector<uint8_t> wantMix = mix.Store();
    for (int i = 0; i < w * 3; ++i) {
      const uint8_t* s = src.Store().data() + i * 4;
      // Opacity 77 weights each pixel by alpha*77>>8; for example, alpha 200 gives 15400>>8 = 60.
      BlendPixel(want.data() + i * 4, s, want.data() + i * 4, (s[3] * 77) >> 8, true, false);
      // The mix result depends only on src and under; mix's earlier pixels are overwritten.
      BlendPixel(wantMix.data() + i * 4, s, under.Store().data() + i * 4, s[3], true, false);
    }
    AlphaBlitOpacity(dst.Buf(), 0, 0, w, 3, src.Buf(), 0, 0, 77);
    BltAlphaMix(mix.Buf(), 0, 0, w, 3, src.Buf(), 0, 0, under.Buf(), 0, 0);
    EXPECT_EQ(dst.Store(), want);
    EXPECT_EQ(mix.Store(), wantMix);
  }
}

// Each vector width the processor has, on every weighting and every row
// length up to a few blocks, pixel by pixel against the two-pixel arithmetic.
TEST(BlitTest, EveryVectorWidthMatchesTheTwoPixelArithmetic) {
  // How BlendRowMmx derives each pixel's weight: the constant k, the source alpha, or alpha*k>>8
  // for opacity.
  struct Weighting {
    BlendWeight kind;
    int k;
  };
  constexpr Weighting kWeightings[] = {{BlendWeight::kSourceAlpha, 0}, {BlendWeight::kConstant, 0},
                                       {BlendWeight::kConstant, 129}, {BlendWeight::kConstant, 255},
                                       {BlendWeight::kOpacity, 1},    {BlendWeight::kOpacity, 254}};
  OnEveryVectorWidth([&] {
    for (const Weighting& wt : kWeightings) {
      for (int n = 1; n <= 70; ++n) {
        // Rows starting at every pixel of a vector's width, for the steps up
        // to the first whole vector.
        for (int first : {0, 1, 5, 13}) {
          SCOPED_TRACE(testing::Message()
                       << "kind " << int(wt.kind) << " k " << wt.k << " n " << n << " from " << first);
          // The row is first+n wide, so the first pixels before the blended run must stay as they
          // were; the whole-store compare checks that.
          const int w = first + n;
          TestPicture s(w, 1, 7 * n), u(w, 1, 11 * n), out(w, 1, 13 * n + first);
          std::vector<uint8_t> want = out.Store();
          for (int i = first; i < w; ++i) {
            const uint8_t* sp = s.Px(i, 0);
            const int k = wt.kind == BlendWeight::kConstant      ? wt.k
                          : wt.kind == BlendWeight::kSourceAlpha ? sp[3]
                                                                 : (sp[3] * wt.k) >> 8;
            // All four channels, alpha included, follow the two-pixel arithmetic here.
            for (int c = 0; c < 4; ++c) want[i * 4 + c] = Mmx(sp[c], u.Px(i, 0)[c], k);
          }
          // Blends n pixels starting at first, with out as destination, s as source and u as
          // under.
          BlendRowMmx(out.Px(first, 0), s.Px(first, 0), u.Px(first, 0), n, wt.kind, wt.k);
          ASSERT_EQ(out.Store(), want);
        }
      }
    }
  });
}

// A source that is null, empty, or a 24-bit view must leave the 32-bit destination unchanged, and
// so must each of those as a destination.
TEST(BlitTest, MissingOrForeignPicturesDrawNothing) {
  TestPicture dst(8, 4, 1);
  TestPicture src(8, 4, 2);
  const std::vector<uint8_t> before = dst.Store();
  CBuffer empty;
  CBuffer view24;
  std::vector<uint8_t> pixels24(8 * 4 * 3);
  // A 24-bit view over pixels24, so the check hits the pixel format and not a missing picture.
  SetupBufferHeader(&view24, 8, 4, 24, pixels24.data());
  for (CBuffer* s : {static_cast<CBuffer*>(nullptr), &empty, &view24}) {
    CopyBufferRect(dst.Buf(), 0, 0, 8, 4, s, 0, 0);
    AlphaBlit(dst.Buf(), 0, 0, 8, 4, s, 0, 0);
    BlendBlit(dst.Buf(), 0, 0, 8, 4, s, 0, 0, 100);
    AlphaBlitOpacity(dst.Buf(), 0, 0, 8, 4, s, 0, 0, 100);
    BltAlphaMix(dst.Buf(), 0, 0, 8, 4, src.Buf(), 0, 0, s, 0, 0);
    BltTint(s, dst.Buf(), 0, 0, 0, 0, 8, 4, 0xFFFFFF, 100, 1);
  }
  EXPECT_EQ(dst.Store(), before);
  // Destinations that are missing, empty or not 32-bit take nothing.
  for (CBuffer* d : {static_cast<CBuffer*>(nullptr), &empty, &view24}) {
    FillRectBuf(d, 0, 0, 8, 4, 0xFFFFFF);
    AlphaBlit(d, 0, 0, 8, 4, src.Buf(), 0, 0);
    BltTintRGBA(src.Buf(), d, 0, 0, 0, 0, 8, 4, 0xFF000000, 0);
  }
  // pixels24 still being all zero shows that no call wrote into the 24-bit destination.
  EXPECT_EQ(pixels24, std::vector<uint8_t>(8 * 4 * 3));
}

}  // namespace
