#include "graphics/picture/blit_add.h"

#include <algorithm>

#include "graphics/picture/vs_clip.h"

void AddBlit(const CBuffer* pSrc, CBuffer* pDst, int dx, int dy, int w, int h, int sx, int sy) {
  if (!pSrc || !pDst || pSrc->IsEmpty() || pDst->IsEmpty()) return;
  if (pSrc->m_nBytesPerPixel != 4 || pDst->m_nBytesPerPixel != 4) return;
  VsClipRect r{dx, dy, w, h, sx, sy};
  if (!VsClipBoth(r, pDst->Width(), pDst->Height(), pSrc->Width(), pSrc->Height())) return;
  const int channels = pDst->UsesMmx() && r.w % 2 == 0 ? 4 : 3;
  for (int y = 0; y < r.h; ++y) {
    const uint8_t* s = pSrc->Pixel(r.sx, r.sy + y);
    uint8_t* d = pDst->Pixel(r.dx, r.dy + y);
    for (int x = 0; x < r.w; ++x, s += 4, d += 4)
      for (int i = 0; i < channels; ++i) d[i] = static_cast<uint8_t>(std::min(255, d[i] + s[i]));
  }
}
