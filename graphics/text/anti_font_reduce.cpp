#include "graphics/text/anti_font_reduce.h"

#include <algorithm>
#include <cstddef>

namespace {

// kBpp 0 takes the picture's own pixel size; the work picture's 3 is known
// in advance, so its blocks are summed without a multiplication a byte.
template <int kBpp>
void Reduce(const HDC__& picture, int cellWidth, int cellHeight, uint8_t* pCell) {
  const int rows = GlyphCellRows(cellHeight);
  const int columns = GlyphCellColumns(cellWidth);
  const ptrdiff_t bpp = kBpp != 0 ? kBpp : picture.nBytesPerPixel;
  for (int r = 0; r < rows; ++r) {
    // The picture rows of this cell row that exist.
    const int y0 = 4 * r;
    const int y1 = std::min(y0 + 4, picture.nHeight);
    for (int c = 0; c < columns; ++c, ++pCell) {
      // Near the right edge the block narrows by the cell column, not by the
      // picture column: that is the rule the text has always been drawn by.
      const int taken = std::clamp(cellWidth - c, 0, 4);
      if (taken == 0) {
        *pCell = 0;
        continue;
      }
      const int x0 = 4 * c;
      const int x1 = std::min(x0 + taken, picture.nWidth);
      int sum = 0;
      for (int y = y0; y < y1; ++y) {
        const uint8_t* p = picture.pBits + static_cast<ptrdiff_t>(y) * picture.nStride + 2 + x0 * bpp;
        if (x1 - x0 == 4) {
          sum += p[0] + p[bpp] + p[2 * bpp] + p[3 * bpp];
        } else {
          for (int x = x0; x < x1; ++x, p += bpp) sum += *p;
        }
      }
      *pCell = static_cast<uint8_t>(sum / (4 * taken));
    }
  }
}

}  // namespace

void ReduceGlyph(const HDC__& picture, int cellWidth, int cellHeight, uint8_t* pCell) {
  if (picture.nBytesPerPixel == 3) {
    Reduce<3>(picture, cellWidth, cellHeight, pCell);
  } else {
    Reduce<0>(picture, cellWidth, cellHeight, pCell);
  }
}
