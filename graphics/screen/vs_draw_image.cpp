// The two image routines of the sprite drawing.
#include "graphics/app_graphics.h"
#include "graphics/picture/blit.h"
#include "graphics/picture/blit_add.h"
#include "graphics/picture/screen_scissor.h"
#include "graphics/screen/virtual_screen.h"
#include "graphics/picture/vs_clip.h"

// Copies an 8-bit indexed image, with rows `width` bytes apart, onto a 32-bit virtual screen at
// (x, y). A null palette falls back to the screen's own palette, and a screen of any other depth
// is left untouched.
void VsDrawIndexed8(const RGBQUAD* pPalette, const uint8_t* pImage, int x, int y, int width, int height,
                    VirtualScreen* pScreen) {
  if (!pScreen || !pImage || !pScreen->m_pBits || pScreen->m_Header.biBitCount != 32) return;
  const RGBQUAD* palette = pPalette ? pPalette : pScreen->m_Palette;
  VsClipRect r{x, y, width, height, 0, 0};
  // The rectangle is cut to the screen, giving the source corner (sx, sy) that goes with the kept
  // destination corner (dx, dy). If nothing remains on screen, nothing is drawn.
  if (!VsClip(r, kVsWidth, kVsHeight)) return;
  ForEachScissoredPart(pScreen->m_pBits, kVsWidth * 4, r.dx, r.dy, r.w, r.h, [&](int px, int py, int pw, int ph) {
    for (int row = 0; row < ph; ++row) {
      // A part starting 5 pixels right of r.dx reads source column r.sx + 5, on source row r.sy
      // plus the same vertical offset.
      const uint8_t* s = pImage + static_cast<ptrdiff_t>(r.sy + (py - r.dy) + row) * width + r.sx + (px - r.dx);
      uint8_t* d = pScreen->m_pBits + (static_cast<ptrdiff_t>(py + row) * kVsWidth + px) * 4;
      for (int col = 0; col < pw; ++col, d += 4) {
        // Index 0 is transparent, so the screen pixel stays as it was.
        if (s[col] == 0) continue;
        const RGBQUAD& e = palette[s[col]];
        d[0] = e.rgbBlue;
        d[1] = e.rgbGreen;
        d[2] = e.rgbRed;
        // The fourth byte is always written as 0, whatever the palette entry holds.
        d[3] = 0;
      }
    }
  });
}

void VsDrawImage32(const uint8_t* pImage, int width, int height, int x, int y, int bAdditive, int alpha,
                   VirtualScreen* pScreen) {
  if (!pScreen || !pImage || !pScreen->m_pBits || width <= 0 || height <= 0) return;
  CBuffer src;
  CBuffer dst;
  SetupBufferHeader(&src, width, height, 32, const_cast<uint8_t*>(pImage));
  VsMakeView(pScreen, &dst);
  // Both views read the same MMX setting as the rest of the program's drawing.
  src.m_pMmxFlag = dst.m_pMmxFlag = &AppGraphics().m_bUseMmx;
  VsClipRect r{x, y, width, height, 0, 0};
  if (!VsClip(r, dst.Width(), dst.Height())) return;
  // Additive drawing wins over alpha. An alpha of 255 or more copies plainly. The three blitters
  // take source and destination in different argument orders.
  if (bAdditive) {
    AddBlit(&src, &dst, r.dx, r.dy, r.w, r.h, r.sx, r.sy);
  } else if (alpha < 255) {
    BlendBlit(&dst, r.dx, r.dy, r.w, r.h, &src, r.sx, r.sy, alpha);
  } else {
    CopyBufferRect(&dst, r.dx, r.dy, r.w, r.h, &src, r.sx, r.sy);
  }
}
