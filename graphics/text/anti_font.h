// The anti-aliased text of every picture the program draws: each character
// rendered solid at four times the font height, reduced to a coverage cell
// by 4 x 4 blocks, cached by (code, height, width, face), and blended in a
// colour into 32-bit pictures 1024 pixels wide. "@0" and "@1" are the two
// inline icons the program carries (FONT00, FONT01). Main thread only.
#pragma once
#include <cstddef>
#include <cstdint>

#include "graphics/gdi_types.h"
#include "platform/wintypes.h"

class CAntiFont {
 public:
  CAntiFont();
  ~CAntiFont();
  CAntiFont(const CAntiFont&) = delete;
  CAntiFont& operator=(const CAntiFont&) = delete;

  // 1; the work bitmap and DC are made at the first call only.
  int Init(HDC screenDc, HWND owner);
  // The font for the glyphs that follow; `logFont` may be corrected (a
  // height above 64 becomes 64 after a message). The measuring DC holds the
  // same font at its normal size.
  void SetFont(LOGFONTA* logFont, HDC measuringDc);
  // The coverage cell of a character and the cell's size in bytes; 0 and
  // null without a font. The code is the character's byte, or its two bytes
  // (first * 256 + second) of which only a lead byte or '@' keeps both: 'A'
  // and 'B' in one code draw 'A'. The code alone names the character: `text`
  // may point at it or be null.
  uint32_t GetGlyph(uint32_t code, const char* text, const uint8_t** cell);
  // Draws `count` bytes of Shift-JIS text at (x, y) into 32-bit pixels with
  // rows of 4096 bytes; the bytes consumed.
  int DrawText(int x, const char* text, uint8_t* pixels, COLORREF color, int y, int count);
  // One cell as GetGlyph gave it, whole or not at all: nothing when it would
  // start left of or above the picture or its rounded width or the cell
  // height would reach x = 1024 or y = 600. Rows of 4096 bytes, 600 of them.
  void DrawCell(const uint8_t* cell, int x, int y, uint8_t* pixels, COLORREF color) const;
  void FreeCache();
  // Frees the cache and the work bitmap and forgets the font (teardown).
  void Release();

  int CellWidth() const;
  int CellHeight() const;
  // The font the glyphs are drawn in, its height at four times the cell's
  // (the screens keep it and give it back divided by 4).
  const LOGFONTA& LogFont() const;
  // The bytes of all cached cells.
  size_t CachedBytes() const;

  struct Impl;

 private:
  Impl* m_p;
};

extern CAntiFont g_AntiFont;
