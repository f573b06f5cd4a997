// A screen's font and text colour, and the anti-aliased glyph drawn on it.
#include "graphics/text/anti_font.h"
#include "graphics/text/face_name.h"
#include "graphics/text/gdi_text.h"
#include "graphics/screen/virtual_screen.h"

namespace {

constexpr uint32_t kMeasuredChar = 0x81A1;  // a full-width white square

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
  CopyFaceName(lf.lfFaceName, sizeof lf.lfFaceName, faceName);
  HDC dc = pScreen->m_hDC;
  // If no font can be made, m_hFont stays null from VsDeleteFont and the DC keeps whatever font it
  // held.
  if (HFONT font = CreateFontIndirectA(&lf)) {
    pScreen->m_hFont = font;
    pScreen->m_hOldFont = SelectObject(dc, font);
  }
  SetBkMode(dc, TRANSPARENT);
  // Cleared first so the metrics read as zero when GetTextMetricsA fails.
  pScreen->m_TextMetric = TEXTMETRICA{};
  GetTextMetricsA(dc, &pScreen->m_TextMetric);
  // The anti-aliased text uses the same LOGFONTA and DC.
  g_AntiFont.SetFont(&lf, dc);
  pScreen->m_Mat2 = MAT2{};
  pScreen->m_Mat2.eM11.value = 1;
  pScreen->m_Mat2.eM22.value = 1;
  GLYPHMETRICS gm;
  // A size-only query with a null buffer: the size of the square's 4-bit grey bitmap.
  uint32_t size = GetGlyphOutlineA(dc, kMeasuredChar, GGO_GRAY4_BITMAP, &gm, 0, nullptr, &pScreen->m_Mat2);
  if (size == GDI_ERROR) size = 0;
  // Room for ten glyphs of that size. It is 0 when the query failed.
  pScreen->m_nGlyphBufSize = 10 * size;
  return size;
}

void VsDeleteFont(VirtualScreen* pScreen) {
  if (!pScreen || !pScreen->m_hFont) return;
  // The old font goes back into the DC before the new one is deleted, so the DC never holds a
  // freed font.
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
  // Only 32-bit pictures with pixels are drawn on.
  if (!pScreen || !pText || !pScreen->m_pBits || pScreen->m_Header.biBitCount != 32) return;
  const uint8_t* cell = nullptr;
  // Always reads two bytes, so the code for 0x82 0xA0 is 0x82A0.
  g_AntiFont.GetGlyph(pText[0] * 256u + pText[1], reinterpret_cast<const char*>(pText), &cell);
  // Set even when no cell came back.
  pScreen->m_pGlyph = cell;
  g_AntiFont.DrawCell(cell, x, y, pScreen->m_pBits, pScreen->m_crText);
}
