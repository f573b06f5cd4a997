// Copies and fills: whole rows at a time.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "graphics/picture/blit.h"
#include "graphics/picture/blit_clip.h"
#include "graphics/picture/screen_scissor.h"

namespace {

// The C library copies long rows with `rep movsb`, which on some processors
// (Zen 3: ten times slower) stalls at every step where the destination lies
// less than a cache line past the source's place in a 4 KiB page, as it does
// for pictures allocated one after the other and for the rows of a picture
// a little over a page wide. There the row goes in 64-byte blocks of plain
// vector moves, which no placement slows.
void CopyRow(uint8_t* d, const uint8_t* s, size_t bytes) {
  constexpr uintptr_t kPage = 4096, kLine = 64;
  const uintptr_t to = reinterpret_cast<uintptr_t>(d), from = reinterpret_cast<uintptr_t>(s);
  const uintptr_t ahead = (to - from) % kPage;
  const bool overlapping = to < from + bytes && from < to + bytes;
  if (ahead == 0 || ahead >= kLine || overlapping) {
    std::memmove(d, s, bytes);
    return;
  }
  size_t i = 0;
  for (; i + kLine <= bytes; i += kLine) {
    uint8_t block[kLine];
    std::memcpy(block, s + i, kLine);
    std::memcpy(d + i, block, kLine);
  }
  std::memcpy(d + i, s + i, bytes - i);
}

}  // namespace

void CopyBufferRect(CBuffer* pDst, int dx, int dy, int w, int h, const CBuffer* pSrc, int sx, int sy) {
  BlitRect r{dx, dy, w, h, sx, sy};
  if (!ClipBlit(ClipEdges::kRightBottom, r, pDst, 1, pSrc)) return;
  // A picture copied onto itself in pieces could read what an earlier piece
  // wrote: the pieces then copy from a copy of the source rectangle.
  std::vector<uint8_t> held;
  CBuffer heldView;
  const CBuffer* from = pSrc;
  int fx = r.sx, fy = r.sy;
  if (pDst->m_pBits == pSrc->m_pBits && ScreenScissorHolds(pDst->m_pBits, pDst->m_nStride)) {
    held.resize(static_cast<size_t>(r.w) * r.h * 4);
    for (int i = 0; i < r.h; ++i)
      std::memcpy(&held[static_cast<size_t>(i) * r.w * 4], pSrc->Pixel(r.sx, r.sy + i), static_cast<size_t>(r.w) * 4);
    SetupBufferHeader(&heldView, r.w, r.h, 32, held.data());
    from = &heldView;
    fx = fy = 0;
  }
  // A picture copied onto itself further down walks its rows upward, so that
  // no row is read after it was overwritten.
  const bool upward = pDst->m_pBits == from->m_pBits && r.dy > r.sy;
  ForEachScissoredPart(pDst->m_pBits, pDst->m_nStride, r.dx, r.dy, r.w, r.h, [&](int x, int y, int w, int h) {
    const int sx = fx + (x - r.dx), sy = fy + (y - r.dy);
    for (int i = 0; i < h; ++i) {
      const int row = upward ? h - 1 - i : i;
      CopyRow(pDst->Pixel(x, y + row), from->Pixel(sx, sy + row), static_cast<size_t>(w) * 4);
    }
  });
}

void FillRectBuf(CBuffer* pDst, int dx, int dy, int w, int h, COLORREF color) {
  BlitRect r{dx, dy, w, h};
  if (!ClipBlit(ClipEdges::kRightBottom, r, pDst)) return;
  const uint8_t pixel[4] = {GetBValue(color), GetGValue(color), GetRValue(color), 0};
  ForEachScissoredPart(pDst->m_pBits, pDst->m_nStride, r.dx, r.dy, r.w, r.h, [&](int x, int y, int w, int h) {
    // The first row doubles itself, then serves as the source of the others:
    // whole-row copies instead of a store per pixel.
    uint8_t* first = pDst->Pixel(x, y);
    const size_t rowBytes = static_cast<size_t>(w) * 4;
    std::memcpy(first, pixel, 4);
    for (size_t done = 4; done < rowBytes; done *= 2) std::memcpy(first + done, first, std::min(done, rowBytes - done));
    for (int row = 1; row < h; ++row) CopyRow(pDst->Pixel(x, y + row), first, rowBytes);
  });
}
