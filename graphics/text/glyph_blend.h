// Blending one coverage cell (one byte per pixel, 0 none to 255 full) in a
// colour onto 32-bit pixels: the arithmetic of all anti-aliased text.
#pragma once
#include <cstddef>
#include <cstdint>

#include "graphics/gdi_types.h"

// pDst: the cell's top-left pixel; dstStride in bytes. `width` x `rows`
// coverage bytes are blended, rows `cellStride` bytes apart (the cell's width
// unless a part of it is drawn). Plain: B, G, R become
// d + ((k - d) * c >> 8) where c != 0, the alpha byte stays. MMX: two pixels at
// a time, pairs without coverage skipped; all four bytes become
// d + (((k - d) * (c >> 1)) >> 7) saturated, with k = 0 for the alpha byte.
void BlendGlyphCell(uint8_t* pDst, ptrdiff_t dstStride, const uint8_t* pCell, int width, int rows, ptrdiff_t cellStride,
                    COLORREF color, bool mmx);
inline void BlendGlyphCell(uint8_t* pDst, ptrdiff_t dstStride, const uint8_t* pCell, int width, int rows,
                           COLORREF color, bool mmx) {
  BlendGlyphCell(pDst, dstStride, pCell, width, rows, width, color, mmx);
}
