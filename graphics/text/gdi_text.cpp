/*
 * Implements GDI-style text calls on plat::Font and the HDC__ struct. An HFONT made here is owned
 * by the caller until DeleteObject, and SelectObject and the Set* calls only swap fields of the
 * DC. Metrics, widths, glyph bitmaps and TextOutA all read the DC's selected font, so one must be
 * selected first; otherwise they return 0 or GDI_ERROR. TextOutA writes solid pixels straight into
 * the DC's pixel buffer, with no blending.
 */
#include "graphics/text/gdi_text.h"

#include <algorithm>
#include <cstring>
#include <string_view>
#include <vector>

#include "graphics/picture/screen_scissor.h"
#include "platform/text/font.h"

HFONT CreateFontIndirectA(const LOGFONTA* pLogFont) {
  if (!pLogFont) return nullptr;
  // lfFaceName may fill all 32 bytes with no terminator, so its length is capped at the field's
  // size.
  const size_t n = strnlen(pLogFont->lfFaceName, LF_FACESIZE);
  // Ownership passes to the caller as the HFONT, and DeleteObject frees it.
  return plat::Font::Open(std::string_view(pLogFont->lfFaceName, n), pLogFont->lfHeight, pLogFont->lfWeight)
      .release();
}

void DeleteObject(HFONT hFont) { delete hFont; }

namespace {

// Sets one of the DC's state fields and gives back the value it had.
template <typename T>
T Exchange(HDC hdc, T HDC__::*field, T value) {
  // A null DC changes nothing and returns a zero value: a null font, mode 0 or colour 0.
  if (!hdc) return T{};
  T old = hdc->*field;
  hdc->*field = value;
  return old;
}

}  // namespace

HFONT SelectObject(HDC hdc, HFONT hFont) { return Exchange(hdc, &HDC__::hFont, hFont); }
int SetBkMode(HDC hdc, int mode) { return Exchange(hdc, &HDC__::nBkMode, mode); }
COLORREF SetTextColor(HDC hdc, COLORREF color) { return Exchange(hdc, &HDC__::crText, color); }
COLORREF SetBkColor(HDC hdc, COLORREF color) { return Exchange(hdc, &HDC__::crBack, color); }

int GetTextMetricsA(HDC hdc, TEXTMETRICA* pMetrics) {
  if (!hdc || !hdc->hFont || !pMetrics) return 0;
  const plat::FontMetrics& m = hdc->hFont->Metrics();
  *pMetrics = TEXTMETRICA{};
  pMetrics->tmHeight = m.height;
  pMetrics->tmAscent = m.ascent;
  pMetrics->tmDescent = m.descent;
  pMetrics->tmInternalLeading = m.internalLeading;
  pMetrics->tmExternalLeading = m.externalLeading;
  pMetrics->tmAveCharWidth = m.aveCharWidth;
  pMetrics->tmMaxCharWidth = m.maxCharWidth;
  pMetrics->tmWeight = m.weight;
  // These values are fixed rather than read from the font: a 96 x 96 aspect and characters 0x20 to
  // 0xFC.
  pMetrics->tmDigitizedAspectX = 96;
  pMetrics->tmDigitizedAspectY = 96;
  pMetrics->tmFirstChar = 0x20;
  pMetrics->tmLastChar = 0xFC;
  pMetrics->tmDefaultChar = 0x1F;
  pMetrics->tmBreakChar = 0x20;
  pMetrics->tmPitchAndFamily = 0x02 | 0x04;  // outline, TrueType
  pMetrics->tmCharSet = SHIFTJIS_CHARSET;
  return 1;
}

int GetCharABCWidthsA(HDC hdc, uint32_t first, uint32_t last, ABC* pWidths) {
  // pWidths must hold last - first + 1 entries; first == last fills exactly one.
  if (!hdc || !hdc->hFont || !pWidths || last < first) return 0;
  for (uint32_t code = first; code <= last; ++code) {
    plat::AbcWidth w;
    hdc->hFont->GetAbc(code, &w);
    pWidths[code - first] = ABC{w.a, w.b, w.c};
  }
  return 1;
}

uint32_t GetGlyphOutlineA(HDC hdc, uint32_t code, uint32_t format, GLYPHMETRICS* pMetrics, uint32_t bufferSize,
                          void* pBuffer, const MAT2*) {
  // Any other format, such as an outline format, gets GDI_ERROR. The value is cast straight to
  // plat::GlyphFormat, so the two sets of numbers must agree.
  const bool known = format == GGO_METRICS || format == GGO_BITMAP || format == GGO_GRAY2_BITMAP ||
                     format == GGO_GRAY4_BITMAP || format == GGO_GRAY8_BITMAP;
  if (!hdc || !hdc->hFont || !pMetrics || !known) return GDI_ERROR;
  plat::Glyph g;
  std::vector<uint8_t> bits;
  const uint32_t size =
      hdc->hFont->GetGlyphBitmap(code, static_cast<plat::GlyphFormat>(format), &g, pBuffer ? &bits : nullptr);
  pMetrics->gmBlackBoxX = static_cast<uint32_t>(g.blackBoxX);
  pMetrics->gmBlackBoxY = static_cast<uint32_t>(g.blackBoxY);
  pMetrics->gmptGlyphOrigin = POINT{g.originX, g.originY};
  pMetrics->gmCellIncX = static_cast<int16_t>(g.cellIncX);
  // Text only advances horizontally.
  pMetrics->gmCellIncY = 0;
  if (pBuffer && size > 0) {
    // A buffer that is too small fails after the metrics have already been written.
    if (bufferSize < size) return GDI_ERROR;
    std::memcpy(pBuffer, bits.data(), size);
  }
  return size;
}

namespace {

void PutPixel(HDC hdc, int x, int y, COLORREF color) {
  // Pixels outside the picture are ignored. Only B, G and R are written; any fourth byte is left
  // as it was.
  if (x < 0 || y < 0 || x >= hdc->nWidth || y >= hdc->nHeight) return;
  uint8_t* p = hdc->pBits + static_cast<ptrdiff_t>(y) * hdc->nStride + static_cast<ptrdiff_t>(x) * hdc->nBytesPerPixel;
  p[0] = GetBValue(color);
  p[1] = GetGValue(color);
  p[2] = GetRValue(color);
}

// The glyph's pixels of half coverage or more in the text colour, its box
// at (left, top), cut to the picture.
void DrawSolid(HDC hdc, const plat::Glyph& g, int64_t left, int64_t top) {
  // The glyph columns and rows that land inside the picture. For example, with left = -3,
  // blackBoxX = 10 and a width of 640, c0 = 3 and c1 = 10, so columns 3 to 9 are drawn at x 0 to
  // 6.
  const int64_t c0 = std::max<int64_t>(0, -left), c1 = std::min<int64_t>(g.blackBoxX, hdc->nWidth - left);
  const int64_t r0 = std::max<int64_t>(0, -top), r1 = std::min<int64_t>(g.blackBoxY, hdc->nHeight - top);
  if (c0 >= c1 || r0 >= r1) return;
  const uint8_t colour[3] = {GetBValue(hdc->crText), GetGValue(hdc->crText), GetRValue(hdc->crText)};
  const int bpp = hdc->nBytesPerPixel;
  // The callback's px, py, pw and ph are in picture coordinates; subtracting top and left turns
  // them back into glyph rows and columns.
  ForEachScissoredPart(hdc->pBits, hdc->nStride, static_cast<int>(left + c0), static_cast<int>(top + r0),
                       static_cast<int>(c1 - c0), static_cast<int>(r1 - r0), [&](int px, int py, int pw, int ph) {
                         for (int64_t row = py - top; row < py - top + ph; ++row) {
                           const uint8_t* s = g.coverage.data() + row * g.blackBoxX;
                           uint8_t* d = hdc->pBits + (top + row) * hdc->nStride + int64_t{px} * bpp;
                           // Coverage of 128 or more is drawn in the full text colour and anything
                           // less is skipped, so the text has no anti-aliasing.
                           for (int64_t col = px - left; col < px - left + pw; ++col, d += bpp)
                             if (s[col] >= 128) std::memcpy(d, colour, 3);
                         }
                       });
}

// The cell's background, cut to the picture.
void FillCell(HDC hdc, int x, int y, int w, int h) {
  // 64-bit sums keep x + w from overflowing near INT_MAX.
  const int64_t left = std::max<int64_t>(x, 0), top = std::max<int64_t>(y, 0);
  const int64_t right = std::min<int64_t>(int64_t{x} + w, hdc->nWidth), bottom = std::min<int64_t>(int64_t{y} + h, hdc->nHeight);
  if (left >= right || top >= bottom) return;
  ForEachScissoredPart(hdc->pBits, hdc->nStride, static_cast<int>(left), static_cast<int>(top),
                       static_cast<int>(right - left), static_cast<int>(bottom - top), [&](int px, int py, int pw, int ph) {
                         for (int row = py; row < py + ph; ++row)
                           for (int col = px; col < px + pw; ++col) PutPixel(hdc, col, row, hdc->crBack);
                       });
}

}  // namespace

int TextOutA(HDC hdc, int x, int y, const char* pText, int length) {
  if (!hdc || !hdc->hFont || !pText || length < 0) return 0;
  // Succeeds without drawing when the DC has no pixel buffer.
  if (!hdc->pBits) return 1;  // the window's: nothing to draw into here
  const int ascent = hdc->hFont->Metrics().ascent;
  const int cellHeight = hdc->hFont->Metrics().height;
  const auto* p = reinterpret_cast<const uint8_t*>(pText);
  for (int i = 0; i < length;) {
    // A lead byte in the last position is drawn as a single byte. The bytes 0x82 0xA0 give the
    // code 0x82A0.
    const bool pair = IsGlyphLeadByte(p[i]) && i + 1 < length;
    const uint32_t code = pair ? p[i] * 256u + p[i + 1] : p[i];
    i += pair ? 2 : 1;
    plat::Glyph g;
    hdc->hFont->GetGlyph(code, &g);
    // The background box is one advance wide and the font's height tall, and it is filled before
    // the glyph so the glyph lands on top.
    if (hdc->nBkMode == OPAQUE) FillCell(hdc, x, y, g.cellIncX, cellHeight);
    // originY counts up from the baseline. With y = 10, ascent 20 and originY 18, the box's top is
    // at 12.
    if (!g.coverage.empty()) DrawSolid(hdc, g, int64_t{x} + g.originX, int64_t{y} + ascent - g.originY);
    // The pen advances even for a glyph without ink, such as a space.
    x += g.cellIncX;
  }
  return 1;
}
