// The alpha blends: each row goes to the plain or the MMX loop.
#include <algorithm>

#include "graphics/picture/blend_row.h"
#include "graphics/picture/blit.h"
#include "graphics/picture/blit_clip.h"
#include "graphics/picture/screen_scissor.h"

namespace {

// Blends the source over the "under" picture at (ux, uy) into the destination.
void BlendRect(CBuffer* pDst, const BlitRect& r, const CBuffer* pSrc, const CBuffer* pUnder, int ux, int uy,
               BlendWeight kind, int k) {
  // The path is picked once per rectangle from ClipBlit's flag, so every row of one blit uses the
  // same arithmetic.
  const auto row = r.mmx ? BlendRowMmx : BlendRowPlain;
  ForEachScissoredPart(pDst->m_pBits, pDst->m_nStride, r.dx, r.dy, r.w, r.h, [&](int x, int y, int w, int h) {
    // Each scissored part's offset from the clipped rectangle moves the source and the under
    // position by the same amount.
    const int sx = r.sx + (x - r.dx), sy = r.sy + (y - r.dy), bx = ux + (x - r.dx), by = uy + (y - r.dy);
    for (int i = 0; i < h; ++i) row(pDst->Pixel(x, y + i), pSrc->Pixel(sx, sy + i), pUnder->Pixel(bx, by + i), w, kind, k);
  });
}

void BlendOnto(CBuffer* pDst, int dx, int dy, int w, int h, const CBuffer* pSrc, int sx, int sy, BlendWeight kind,
               int k) {
  BlitRect r{dx, dy, w, h, sx, sy};
  // All edges with one source: a negative dx or dy cuts the rectangle on the left or top.
  if (!ClipBlit(ClipEdges::kAll, r, pDst, 1, pSrc)) return;
  // The destination is its own under picture, which the row loops allow because pOut may equal
  // pUnder.
  BlendRect(pDst, r, pSrc, pDst, r.dx, r.dy, kind, k);
}

}  // namespace

void AlphaBlit(CBuffer* pDst, int dx, int dy, int w, int h, const CBuffer* pSrc, int sx, int sy) {
  BlendOnto(pDst, dx, dy, w, h, pSrc, sx, sy, BlendWeight::kSourceAlpha, 0);
}

void BlendBlit(CBuffer* pDst, int dx, int dy, int w, int h, const CBuffer* pSrc, int sx, int sy, int alpha) {
  // Out-of-range alphas are clamped: 300 becomes 255 and -5 becomes 0.
  BlendOnto(pDst, dx, dy, w, h, pSrc, sx, sy, BlendWeight::kConstant, std::clamp(alpha, 0, 255));
}

void AlphaBlitOpacity(CBuffer* pDst, int dx, int dy, int w, int h, const CBuffer* pSrc, int sx, int sy, int opacity) {
  // (a * 255) >> 8 would lose a step: full opacity is the plain alpha blend.
  if (opacity >= 255) return AlphaBlit(pDst, dx, dy, w, h, pSrc, sx, sy);
  // A negative opacity becomes 0, a weight of 0 that leaves B, G, R as they were.
  BlendOnto(pDst, dx, dy, w, h, pSrc, sx, sy, BlendWeight::kOpacity, std::max(opacity, 0));
}

void BltAlphaMix(CBuffer* pDst, int dx, int dy, int w, int h, const CBuffer* pA, int sx, int sy, const CBuffer* pB,
                 int bx, int by) {
  BlitRect r{dx, dy, w, h, sx, sy, bx, by};
  // kRightBottom changes only the width that picks the MMX path; ClipBlit still cuts negative
  // positions of all three pictures, so nothing outside them is touched.
  if (!ClipBlit(ClipEdges::kRightBottom, r, pDst, 2, pA, pB)) return;
  // A is weighted by its own alpha over B at the clipped (bx, by), and the result is written to
  // the destination.
  BlendRect(pDst, r, pA, pB, r.bx, r.by, BlendWeight::kSourceAlpha, 0);
}
