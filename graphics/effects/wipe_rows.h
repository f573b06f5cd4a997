// What the wipe kernels share: the part of the screen all their pictures
// cover, and runs of a row copied from one picture into another within it.
#pragma once
#include <algorithm>
#include <cstring>

#include "graphics/picture/buffer.h"

struct WipeExtent {
  int w, h;
};

// Empty (0 x 0) when the picture is missing or not 32-bit.
inline WipeExtent ExtentOf(const CBuffer* p) {
  if (!p || p->IsEmpty() || p->m_nBytesPerPixel != 4) return {0, 0};
  return {p->Width(), p->Height()};
}

inline WipeExtent SharedExtent(const CBuffer* a, const CBuffer* b, const CBuffer* c = nullptr) {
  WipeExtent e = ExtentOf(a);
  for (const CBuffer* p : {b, c ? c : a}) {
    const WipeExtent q = ExtentOf(p);
    e = {std::min(e.w, q.w), std::min(e.h, q.h)};
  }
  return e.w == 0 || e.h == 0 ? WipeExtent{0, 0} : e;
}

// Columns [x0, x1) of row y, cut to the extent; y must lie inside it.
inline void CopyRun(const WipeExtent& e, CBuffer* destination, const CBuffer* source, int y, int x0, int x1) {
  x0 = std::max(x0, 0);
  x1 = std::min(x1, e.w);
  if (x1 > x0) std::memcpy(destination->Pixel(x0, y), source->Pixel(x0, y), static_cast<size_t>(x1 - x0) * 4);
}
