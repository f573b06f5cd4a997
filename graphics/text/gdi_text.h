// The text calls of the drawing system the engine was written against, on the
// platform font service and the device contexts of gdi_types.h. Main thread only.
#pragma once
#include <cstdint>

#include "graphics/gdi_types.h"

// nullptr when no face could be opened (the font service finds a stand-in
// for faces that are not installed).
HFONT CreateFontIndirectA(const LOGFONTA* pLogFont);
void DeleteObject(HFONT hFont);
// The font the DC held before.
HFONT SelectObject(HDC hdc, HFONT hFont);
int SetBkMode(HDC hdc, int mode);  // the previous mode
COLORREF SetTextColor(HDC hdc, COLORREF color);  // the previous colour
COLORREF SetBkColor(HDC hdc, COLORREF color);

// 0 without a DC or font.
int GetTextMetricsA(HDC hdc, TEXTMETRICA* pMetrics);
int GetCharABCWidthsA(HDC hdc, uint32_t first, uint32_t last, ABC* pWidths);
// The bitmap's size in bytes (0 for a glyph without ink), or GDI_ERROR.
// Only the identity matrix is supported; pMat2 is not read.
uint32_t GetGlyphOutlineA(HDC hdc, uint32_t code, uint32_t format, GLYPHMETRICS* pMetrics, uint32_t bufferSize,
                          void* pBuffer, const MAT2* pMat2);
// Shift-JIS text with its cell's top-left at (x, y), solid, in the DC's text
// colour, over a box in the background colour when the mode is OPAQUE; clipped
// to the DC's pixels. 0 without a DC or font.
int TextOutA(HDC hdc, int x, int y, const char* pText, int length);

// A Shift-JIS lead byte as the text drawing splits characters (a wider range
// than the script code's, see scenario/script/sjis_chars.h).
inline bool IsGlyphLeadByte(uint8_t c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }
