// A screen's font and text colour, and the anti-aliased glyph drawn on it.
#include <cstring>

#include "graphics/app_graphics.h"
#include "graphics/gdi_text.h"
#include "graphics/glyph_blend.h"
#include "graphics/virtual_screen.h"
#include "graphics/vs_glyph_cells.h"

namespace {

constexpr uint32_t kMeasuredChar = 0x81A1;  // a full-width white square

// Cut on a character boundary: never half a double-byte pair, always terminated.
void CopyFaceName(char (&out)[LF_FACESIZE], const char* name) {
  std::memset(out, 0, sizeof out);
  if (!name) return;
  const auto* p = reinterpret_cast<const uint8_t*>(name);
  size_t n = 0;
  while (p[n] != 0) {
    const size_t len = IsGlyphLeadByte(p[n]) && p[n + 1] != 0 ? 2 : 1;
    if (n + len > LF_FACESIZE - 1) break;
    n += len;
  }
  std::memcpy(out, name, n);
}

}  // namespace

uint32_t VsCreateFont(VirtualScreen* pScreen, const char* faceName, int height) {
  if (!pScreen) return 0;
  // A font made over another would be lost for ever.
  VsDeleteFont(pScreen);
  LOGFONTA& lf = pScreen->m_LogFont;
  lf = LOGFONTA{};
  lf.lfHeight = height;
  lf.lfWeight = FW_BOLD;
  lf.lfCharSet = SHIFTJIS_CHARSET;
  CopyFaceName(lf.lfFaceName, faceName);
  HDC dc = pScreen->m_hDC;
  if (HFONT font = CreateFontIndirectA(&lf)) {
    pScreen->m_hFont = font;
    pScreen->m_hOldFont = SelectObject(dc, font);
  }
  SetBkMode(dc, TRANSPARENT);
  pScreen->m_TextMetric = TEXTMETRICA{};
  GetTextMetricsA(dc, &pScreen->m_TextMetric);
  VsGlyphSetFont(lf, dc);
  pScreen->m_Mat2 = MAT2{};
  pScreen->m_Mat2.eM11.value = 1;
  pScreen->m_Mat2.eM22.value = 1;
  GLYPHMETRICS gm;
  uint32_t size = GetGlyphOutlineA(dc, kMeasuredChar, GGO_GRAY4_BITMAP, &gm, 0, nullptr, &pScreen->m_Mat2);
  if (size == GDI_ERROR) size = 0;
  pScreen->m_nGlyphBufSize = 10 * size;
  return size;
}

void VsDeleteFont(VirtualScreen* pScreen) {
  if (!pScreen || !pScreen->m_hFont) return;
  SelectObject(pScreen->m_hDC, pScreen->m_hOldFont);
  DeleteObject(pScreen->m_hFont);
  pScreen->m_hFont = nullptr;
  pScreen->m_hOldFont = nullptr;
}

void VsSetTextColor(VirtualScreen* pScreen, COLORREF color) {
  if (!pScreen) return;
  SetTextColor(pScreen->m_hDC, color);
  pScreen->m_crText = color;
}

void VsDrawGlyph(const uint8_t* pText, int x, int y, VirtualScreen* pScreen) {
  if (!pScreen || !pText || !pScreen->m_pBits || pScreen->m_Header.biBitCount != 32) return;
  const uint8_t* cell = nullptr;
  VsGlyphGet(pText[0] * 256u + pText[1], &cell);
  pScreen->m_pGlyph = cell;
  if (!cell) return;
  const int w8 = (VsGlyphCellWidth() + 7) & ~7;
  const int rows = VsGlyphCellHeight();
  // Whole glyphs only; one off the left or top is skipped as well.
  if (x < 0 || y < 0 || x >= kVsWidth - w8 || y >= kVsHeight - rows) return;
  uint8_t* dst = pScreen->m_pBits + static_cast<ptrdiff_t>(y) * kVsWidth * 4 + static_cast<ptrdiff_t>(x) * 4;
  BlendGlyphCell(dst, kVsWidth * 4, cell, w8, rows, pScreen->m_crText, AppGraphics().m_bUseMmx == 1);
}
