// The silhouette tints and the additive key-frame blend of the sprite drawing.
#include <algorithm>

#include "graphics/picture/blit_clip.h"
#include "graphics/picture/screen_scissor.h"
#include "graphics/scene/sprite_draw.h"

namespace {

// Two pixels in 16-bit lanes, one byte a lane.
typedef uint16_t U16x8 __attribute__((vector_size(16)));

// Lane i holds byte p[i] zero-extended, so the eight bytes of two pixels can be multiplied up to
// 65280 without wrapping.
U16x8 Widen(const uint8_t* p) { return U16x8{p[0], p[1], p[2], p[3], p[4], p[5], p[6], p[7]}; }

// The "MMX" row: s * a + r * (256 - a) never exceeds 65280, so the lerp
// r + ((s - r) * a >> 8) is exact in unsigned 16-bit lanes and matches the
// plain row bit for bit.
void BlendAddLerpPairs(uint8_t* d, const uint8_t* s, const uint8_t* r, int pairs) {
  for (int i = 0; i < pairs; ++i, d += 8, s += 8, r += 8) {
    const uint16_t a0 = s[3], a1 = s[7];
    // Each pixel's alpha fills all four of its lanes, including its own alpha lane; that lane's
    // blended value is dropped below.
    const U16x8 a{a0, a0, a0, a0, a1, a1, a1, a1};
    const U16x8 lerp = (Widen(s) * a + Widen(r) * (256 - a)) >> 8;
    U16x8 sum = Widen(d) + lerp;
    sum = sum > 255 ? 255 : sum;
    for (int c = 0; c < 8; ++c) d[c] = static_cast<uint8_t>(sum[c]);
    // The alpha written is the source's, not the capped sum the loop above just stored.
    d[3] = static_cast<uint8_t>(a0);
    d[7] = static_cast<uint8_t>(a1);
  }
}

void BlendAddLerpRow(uint8_t* d, const uint8_t* s, const uint8_t* r, int n) {
  for (int i = 0; i < n; ++i, d += 4, s += 4, r += 4) {
    const int a = s[3];
    // Only colour bytes are blended. A negative (s - r) * a shifts downward, as the pairs'
    // unsigned form does: s 200, r 100, a 128 gives a lerp of 150, and d 120 then caps at 255.
    for (int c = 0; c < 3; ++c) d[c] = static_cast<uint8_t>(std::min(255, d[c] + r[c] + (((s[c] - r[c]) * a) >> 8)));
    d[3] = static_cast<uint8_t>(a);
  }
}

}  // namespace

void TintByAlpha(const CBuffer* source, int sx, int sy, CBuffer* destination, int dx, int dy, int w, int h, int blue,
                 int green, int red) {
  BlitRect r{dx, dy, w, h, sx, sy};
  // Clipped against the destination and the one source passed; false means nothing of the
  // rectangle is left.
  if (!ClipBlit(ClipEdges::kAll, r, destination, 1, source)) return;
  const int colour[3] = {blue, green, red};
  ForEachScissoredPart(destination->m_pBits, destination->m_nStride, r.dx, r.dy, r.w, r.h,
                       [&](int px, int py, int pw, int ph) {
                         for (int y = 0; y < ph; ++y) {
                           // The source row starts as far into the clipped source as the piece
                           // lies into the clipped destination rectangle.
                           const uint8_t* s = source->Pixel(r.sx + (px - r.dx), r.sy + (py - r.dy) + y);
                           uint8_t* d = destination->Pixel(px, py + y);
                           for (int x = 0; x < pw; ++x, s += 4, d += 4)
                             for (int c = 0; c < 3; ++c)
                               d[c] = static_cast<uint8_t>(d[c] + (((colour[c] - d[c]) * s[3]) >> 8));
                         }
                       });
}

void TintByAlphaPacked(COLORREF colour, const CBuffer* source, int sx, int sy, CBuffer* destination, int dx, int dy,
                       int w, int h) {
  // COLORREF keeps red in its low byte, but the pixel bytes run blue, green, red, so the channels
  // are passed in that order.
  TintByAlpha(source, sx, sy, destination, dx, dy, w, h, GetBValue(colour), GetGValue(colour), GetRValue(colour));
}

void BlendAddLerp(const CBuffer* source, int sx, int sy, CBuffer* destination, int dx, int dy, int w, int h,
                  const CBuffer* reference, int rx, int ry) {
  BlitRect r{dx, dy, w, h, sx, sy, rx, ry};
  if (!ClipBlit(ClipEdges::kAll, r, destination, 2, source, reference)) return;
  // Both rows give the same bytes: a piece of odd width takes the plain one.
  const bool pairs = r.mmx && r.w % 2 == 0;
  ForEachScissoredPart(destination->m_pBits, destination->m_nStride, r.dx, r.dy, r.w, r.h,
                       [&](int px, int py, int pw, int ph) {
                         // Source and reference positions shift by the piece's offset from the
                         // clipped rectangle's corner.
                         const int sx = r.sx + (px - r.dx), sy = r.sy + (py - r.dy);
                         const int bx = r.bx + (px - r.dx), by = r.by + (py - r.dy);
                         for (int y = 0; y < ph; ++y) {
                           uint8_t* d = destination->Pixel(px, py + y);
                           const uint8_t* s = source->Pixel(sx, sy + y);
                           const uint8_t* k = reference->Pixel(bx, by + y);
                           // A scissored piece can be odd even when the whole rectangle is even,
                           // so the piece's width is checked again.
                           if (pairs && pw % 2 == 0) {
                             BlendAddLerpPairs(d, s, k, pw / 2);
                           } else {
                             BlendAddLerpRow(d, s, k, pw);
                           }
                         }
                       });
}
