/*
 * Adds a source rectangle onto a 32-bit destination with saturation per channel, clipping to both
 * pictures and then walking the destination's scissored parts.
 */
#include "graphics/picture/blit_add.h"

#include <algorithm>

#include "graphics/picture/screen_scissor.h"
#include "graphics/picture/vs_clip.h"

void AddBlit(const CBuffer* pSrc, CBuffer* pDst, int dx, int dy, int w, int h, int sx, int sy) {
  if (!pSrc || !pDst || pSrc->IsEmpty() || pDst->IsEmpty()) return;
  if (pSrc->m_nBytesPerPixel != 4 || pDst->m_nBytesPerPixel != 4) return;
  VsClipRect r{dx, dy, w, h, sx, sy};
  if (!VsClipBoth(r, pDst->Width(), pDst->Height(), pSrc->Width(), pSrc->Height())) return;
  // The MMX switch with an even clipped width adds the alpha byte too; otherwise only B, G, R are
  // added.
  const int channels = pDst->UsesMmx() && r.w % 2 == 0 ? 4 : 3;
  ForEachScissoredPart(pDst->m_pBits, pDst->m_nStride, r.dx, r.dy, r.w, r.h, [&](int px, int py, int pw, int ph) {
    for (int y = 0; y < ph; ++y) {
      // A part's offset inside the clipped rectangle moves the source position by the same amount.
      const uint8_t* s = pSrc->Pixel(r.sx + (px - r.dx), r.sy + (py - r.dy) + y);
      uint8_t* d = pDst->Pixel(px, py + y);
      for (int x = 0; x < pw; ++x, s += 4, d += 4)
        for (int i = 0; i < channels; ++i) d[i] = static_cast<uint8_t>(std::min(255, d[i] + s[i]));
    }
  });
}
