// The 8-bit records: indices with index 0 transparent (format 8), or with an
// alpha plane blended through the alpha table (format -8).
#include "graphics/picture/alpha_table.h"
#include "graphics/picture/screen_scissor.h"
#include "graphics/scene/sprite.h"
#include "graphics/scene/sprite_draw.h"
#include "graphics/scene/sprite_views.h"
#include "graphics/screen/virtual_screen.h"
#include "graphics/picture/vs_clip.h"

namespace {

// Writes an opaque palette colour, with the alpha byte set to 0.
void Store(uint8_t* d, const RGBQUAD& c) {
  d[0] = c.rgbBlue;
  d[1] = c.rgbGreen;
  d[2] = c.rgbRed;
  d[3] = 0;
}

// T[a][p] + T[255 - a][d] per channel; a pixel is left alone while the table
// has not been built.
void Mix(uint8_t* d, const RGBQUAD& c, int a) {
  // Row a of the table weighs the palette colour, and row 255 - a weighs the colour beneath.
  const uint8_t* over = g_apAlphaTable[a];
  const uint8_t* under = g_apAlphaTable[255 - a];
  if (!over || !under) return;
  d[0] = static_cast<uint8_t>(over[c.rgbBlue] + under[d[0]]);
  d[1] = static_cast<uint8_t>(over[c.rgbGreen] + under[d[1]]);
  d[2] = static_cast<uint8_t>(over[c.rgbRed] + under[d[2]]);
  d[3] = 0;
}

}  // namespace

void DrawPaletted8Alpha(const CSpriteHead* sprite, int sx, int sy, int w, int h, int dx, int dy, uint8_t* destination,
                        int alpha) {
  if (!sprite || !destination) return;
  // A 32-bit record goes to DrawImage32Blend with `alpha`; the 8-bit paths never use it.
  if (sprite->m_nFormat == 32) return DrawImage32Blend(sprite, sx, sy, w, h, dx, dy, destination, alpha);
  const bool withAlpha = sprite->m_nFormat == -8;
  // Formats other than 8, -8 and 32 draw nothing.
  if (!withAlpha && sprite->m_nFormat != 8) return;
  if (!sprite->m_pPalette || (withAlpha && !sprite->m_pAlpha)) return;
  const int width = sprite->m_nWidth;
  VsClipRect r{dx, dy, w, h, sx, sy};
  // Clipped to the virtual screen, to the record's width, and to the rows its one-byte-per-pixel
  // block holds.
  if (!VsClipBoth(r, kVsWidth, kVsHeight, width, RecordRows(*sprite, sprite->m_nHeight, 1))) return;
  ForEachScissoredPart(destination, kVsWidth * 4, r.dx, r.dy, r.w, r.h, [&](int px, int py, int pw, int ph) {
    for (int row = 0; row < ph; ++row) {
      // The index and alpha planes share one layout of `width` bytes a row, so one offset
      // addresses both.
      const size_t at = static_cast<size_t>(r.sy + (py - r.dy) + row) * width + r.sx + (px - r.dx);
      const uint8_t* index = sprite->m_pPixels + at;
      const uint8_t* cover = withAlpha ? sprite->m_pAlpha + at : nullptr;
      uint8_t* d = destination + (static_cast<size_t>(py + row) * kVsWidth + px) * 4;
      for (int col = 0; col < pw; ++col, d += 4) {
        const RGBQUAD& c = sprite->m_pPalette[index[col]];
        // For format 8, index 0 leaves the destination unchanged. For format -8, full cover stores
        // the colour, zero cover skips the pixel, and anything between mixes through the table.
        if (!withAlpha) {
          if (index[col] != 0) Store(d, c);
        } else if (cover[col] == 255) {
          Store(d, c);
        } else if (cover[col] != 0) {
          Mix(d, c, cover[col]);
        }
      }
    }
  });
}
