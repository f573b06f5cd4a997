// The font a screen draws its text in: the game's text font is kept while
// the screen runs and given back afterwards.
#pragma once
#include "graphics/gdi_types.h"

// The renderer's font as it is now, with another face (UTF-8) and height.
LOGFONTA RendererFontWith(const char8_t* face, int height);
// The same with a Shift-JIS face, as the installed-font list names them.
LOGFONTA RendererFontWithSjis(const char* face, int height);

class CModeFont {
 public:
  CModeFont() = default;
  ~CModeFont() { Restore(); }
  CModeFont(const CModeFont&) = delete;
  CModeFont& operator=(const CModeFont&) = delete;

  // Keeps the renderer's font, makes `font`, selects it into `dc` and hands
  // it to the renderer.
  void Select(HDC dc, LOGFONTA font);
  // The DC's previous font back, the screen's deleted and the renderer's
  // kept font given back (its height a quarter of what the renderer holds).
  // Once; safe without Select.
  void Restore();

 private:
  LOGFONTA m_Kept;
  HDC m_hDC = nullptr;
  HFONT m_hFont = nullptr;
  HFONT m_hOldFont = nullptr;
  bool m_bSelected = false;
};
