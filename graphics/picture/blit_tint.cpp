// Tinted copies: every channel moved toward one colour, copied or blended.
#include "graphics/picture/blit.h"
#include "graphics/picture/blit_clip.h"
#include "graphics/picture/screen_scissor.h"

namespace {

// v + ((target - v) * m >> 8) in 32-bit arithmetic that wraps, since scripts
// may give any amount; the caller keeps the low 8 bits.
inline int Toward(int v, int target, int m) {
  // The product is formed in unsigned 32 bits, so any amount wraps instead of overflowing, then
  // shifted as a signed value. With v 100, target 200, m 128 it gives 12800 >> 8 = 50; with v 200,
  // target 0, m 128 it gives -25600 >> 8 = -100.
  return static_cast<int32_t>(static_cast<uint32_t>(target - v) * static_cast<uint32_t>(m)) >> 8;
}

// One body serves both blits: kBlend is fixed at compile time, so the copy carries no per-pixel
// test.
template <bool kBlend>
void Tint(CBuffer* pDst, int dx, int dy, int w, int h, const CBuffer* pSrc, int sx, int sy, COLORREF color,
          int amount) {
  BlitRect r{dx, dy, w, h, sx, sy};
  if (!ClipBlit(ClipEdges::kRightBottom, r, pDst, 1, pSrc)) return;
  // Kept in the pixels' byte order, B, G, R, so tint[c] pairs with byte c.
  const int tint[3] = {GetBValue(color), GetGValue(color), GetRValue(color)};
  ForEachScissoredPart(pDst->m_pBits, pDst->m_nStride, r.dx, r.dy, r.w, r.h, [&](int px, int py, int pw, int ph) {
    for (int y = 0; y < ph; ++y) {
      uint8_t* d = pDst->Pixel(px, py + y);
      // The piece's offset from the clipped corner moves the source read by the same amount.
      const uint8_t* s = pSrc->Pixel(r.sx + (px - r.dx), r.sy + (py - r.dy) + y);
      for (int x = 0; x < pw; ++x, d += 4, s += 4) {
        const int a = s[3];
        for (int c = 0; c < 3; ++c) {
          const uint8_t t = static_cast<uint8_t>(s[c] + Toward(s[c], tint[c], amount));
          // Blending weighs the tinted colour t by the source alpha against what the destination
          // already holds; the copy stores t outright.
          d[c] = kBlend ? static_cast<uint8_t>(d[c] + (((t - d[c]) * a) >> 8)) : t;
        }
        // Both modes put the source alpha into the destination.
        d[3] = static_cast<uint8_t>(a);
      }
    }
  });
}

}  // namespace

void BltTintCopy(CBuffer* pDst, int dx, int dy, int w, int h, const CBuffer* pSrc, int sx, int sy, COLORREF color,
                 int amount) {
  Tint<false>(pDst, dx, dy, w, h, pSrc, sx, sy, color, amount);
}

void BltTintAlpha(CBuffer* pDst, int dx, int dy, int w, int h, const CBuffer* pSrc, int sx, int sy, COLORREF color,
                  int amount) {
  Tint<true>(pDst, dx, dy, w, h, pSrc, sx, sy, color, amount);
}

void BltTint(const CBuffer* pSrc, CBuffer* pDst, int sx, int sy, int dx, int dy, int w, int h, COLORREF color,
             int amount, int bAlpha) {
  if (bAlpha)
    BltTintAlpha(pDst, dx, dy, w, h, pSrc, sx, sy, color, amount);
  else
    BltTintCopy(pDst, dx, dy, w, h, pSrc, sx, sy, color, amount);
}

// Bits 24 to 31 carry the amount (0..255), and bits 0 to 23 carry the colour.
void BltTintRGBA(const CBuffer* pSrc, CBuffer* pDst, int sx, int sy, int dx, int dy, int w, int h, uint32_t colorAmount,
                 int bAlpha) {
  // The tint blits clip to the destination's right and bottom edges themselves.
  BltTint(pSrc, pDst, sx, sy, dx, dy, w, h, colorAmount & 0x00FFFFFF, static_cast<int>(colorAmount >> 24), bAlpha);
}
