#include "graphics/text/glyph_blend.h"

#include <algorithm>

void BlendGlyphCell(uint8_t* pDst, ptrdiff_t dstStride, const uint8_t* pCell, int width, int rows, COLORREF color,
                    bool mmx) {
  const int k[4] = {GetBValue(color), GetGValue(color), GetRValue(color), 0};
  for (int y = 0; y < rows; ++y, pDst += dstStride, pCell += width) {
    if (!mmx) {
      for (int x = 0; x < width; ++x) {
        const int c = pCell[x];
        if (c == 0) continue;
        uint8_t* d = pDst + 4 * x;
        for (int i = 0; i < 3; ++i) d[i] = static_cast<uint8_t>(d[i] + (((k[i] - d[i]) * c) >> 8));
      }
      continue;
    }
    // A lone last column has no partner: it is blended by itself.
    for (int x = 0; x < width; x += 2) {
      const int n = std::min(2, width - x);
      if (pCell[x] == 0 && (n == 1 || pCell[x + 1] == 0)) continue;
      for (int j = 0; j < n; ++j) {
        const int c = pCell[x + j] >> 1;
        uint8_t* d = pDst + 4 * (x + j);
        for (int i = 0; i < 4; ++i) d[i] = static_cast<uint8_t>(std::clamp(d[i] + (((k[i] - d[i]) * c) >> 7), 0, 255));
      }
    }
  }
}
