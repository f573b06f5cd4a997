// Stand-ins until the window drawing arrives.
#include "scenario/message_draw.h"

#include "scenario/message_window.h"
#include "scenario/text_colours.h"

// When set, each glyph drawn is reported to it with its two-byte code, its picture position and
// the text colour; when null, nothing is drawn.
void (*g_pfnGlyphDrawn)(uint16_t, int, int, COLORREF) = nullptr;

namespace {

// First byte high: bytes 0x12 0x34 give 0x1234. glyph[1] is always read, so two bytes must be
// readable.
uint16_t GlyphCode(const char* glyph) {
  return static_cast<uint16_t>(static_cast<uint8_t>(glyph[0]) * 256 + static_cast<uint8_t>(glyph[1]));
}

}  // namespace

// The text cursor is relative to the window, so the window's position is added to reach picture
// coordinates.
void DrawWindowGlyph(CMsgWindow* window, const char* glyph) {
  DrawGlyphAt(window->m_nX + window->m_nCursorX, window->m_nY + window->m_nCursorY, glyph);
}
void DrawGlyphAt(int x, int y, const char* glyph) {
  if (g_pfnGlyphDrawn) g_pfnGlyphDrawn(GlyphCode(glyph), x, y, g_crText);
}
void DrawSpeakerName(const char*, CDrawRect*, int, int) {}
void DrawMessagePage(const char*, int) {}
void DrawChoices(CMsgWindow*, int) {}
void HighlightChoice(CMsgWindow*, int, int, RECT*) {}
void DrawMessageWindow(CMsgWindow*, int, int) {}
void ShowMessageWindow(CMsgWindow*, int, int) {}
void DrawNamePlate(int, int) {}
void MsgRedrawWindowRect(int, const RECT&) {}
void DrawBacklogView() {}
void PresentMessageWindow(CMsgWindow*, int) {}
void RestoreMessageWindow(CMsgWindow*) {}
