/*
 * Builds font descriptions from the renderer's current font and lends a screen its own font.
 * Restore gives the DC and the renderer their previous fonts back.
 */
#include "screens/mode_font.h"

#include "frame/sjis_text.h"
#include "graphics/text/anti_font.h"
#include "graphics/text/face_name.h"
#include "graphics/text/gdi_text.h"

LOGFONTA RendererFontWith(const char8_t* face, int height) {
  return RendererFontWithSjis(SjisText(face).c_str(), height);
}

LOGFONTA RendererFontWithSjis(const char* face, int height) {
  LOGFONTA font = g_AntiFont.LogFont();
  font.lfHeight = height;
  CopyFaceName(font.lfFaceName, sizeof font.lfFaceName, face);
  return font;
}

void CModeFont::Select(HDC dc, LOGFONTA font) {
  // A second Select first gives back what the first one took.
  Restore();
  m_Kept = g_AntiFont.LogFont();
  m_hDC = dc;
  m_hFont = CreateFontIndirectA(&font);
  // If the font cannot be made, the DC keeps its font, but the renderer still gets the
  // description.
  m_hOldFont = m_hFont ? SelectObject(dc, m_hFont) : nullptr;
  g_AntiFont.SetFont(&font, dc);
  m_bSelected = true;
}

void CModeFont::Restore() {
  if (!m_bSelected) return;
  m_bSelected = false;
  if (m_hFont) {
    SelectObject(m_hDC, m_hOldFont);
    DeleteObject(m_hFont);
  }
  m_hFont = m_hOldFont = nullptr;
  LOGFONTA kept = m_Kept;
  // The kept height is divided by four: a kept height of 96 goes back as 24.
  kept.lfHeight /= 4;
  g_AntiFont.SetFont(&kept, m_hDC);
}
