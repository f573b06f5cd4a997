#include "graphics/picture/blit_clip.h"

#include <algorithm>
#include <cstdint>

namespace {

bool Drawable(const CBuffer* p) { return p && !p->IsEmpty() && p->m_nBytesPerPixel == 4; }

}  // namespace

bool ClipBlit(ClipEdges edges, BlitRect& r, const CBuffer* pDst, int nSources, const CBuffer* pSrc,
              const CBuffer* pSrc2) {
  const CBuffer* pics[3] = {pDst, pSrc, pSrc2};
  const int n = 1 + nSources;
  for (int i = 0; i < n; ++i)
    if (!Drawable(pics[i])) return false;

  // 64-bit so that no position or size near the int limits overflows.
  int64_t x[3] = {r.dx, r.sx, r.bx};
  int64_t y[3] = {r.dy, r.sy, r.by};
  int64_t w = r.w;
  int64_t h = r.h;

  // The blit's own rule: only the width it leaves chooses the path, so that
  // the safe cuts below never change how the pixels inside are computed.
  int64_t ruleX = x[0];
  int64_t ruleW = w;
  if (edges == ClipEdges::kAll && ruleX < 0) {
    ruleW += ruleX;
    ruleX = 0;
  }
  ruleW = std::min<int64_t>(ruleW, pDst->Width() - ruleX);
  r.mmx = pDst->UsesMmx() && ruleW % 2 == 0;

  // Every picture cuts on its left and top; the cut moves all positions alike.
  for (int i = 0; i < n; ++i) {
    if (x[i] < 0) {
      const int64_t cut = -x[i];
      for (int j = 0; j < n; ++j) x[j] += cut;
      w -= cut;
    }
    if (y[i] < 0) {
      const int64_t cut = -y[i];
      for (int j = 0; j < n; ++j) y[j] += cut;
      h -= cut;
    }
  }
  // A left cut keeps x + w, so limiting on the right afterwards holds for all.
  for (int i = 0; i < n; ++i) {
    w = std::min<int64_t>(w, pics[i]->Width() - x[i]);
    h = std::min<int64_t>(h, pics[i]->Height() - y[i]);
  }
  if (w <= 0 || h <= 0) return false;
  r.dx = static_cast<int>(x[0]);
  r.dy = static_cast<int>(y[0]);
  r.sx = static_cast<int>(x[1]);
  r.sy = static_cast<int>(y[1]);
  r.bx = static_cast<int>(x[2]);
  r.by = static_cast<int>(y[2]);
  r.w = static_cast<int>(w);
  r.h = static_cast<int>(h);
  return true;
}
