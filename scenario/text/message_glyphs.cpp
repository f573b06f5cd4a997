// One glyph of a message on the front screen: its shadow, then the glyph in
// the colour of read text or of the text.
#include "graphics/text/gdi_text.h"
#include "graphics/screen/virtual_screen.h"
#include "scenario/core_state.h"
#include "scenario/window/message_draw.h"
#include "scenario/window/message_window.h"
#include "scenario/message/pending.h"
#include "scenario/saved/read_marks.h"
#include "scenario/script/script_context.h"
#include "scenario/saved/settings.h"
#include "scenario/text/text_colours.h"

void (*g_pfnGlyphDrawn)(uint16_t, int, int, COLORREF) = nullptr;

namespace {

constexpr COLORREF kReadColour = 0xE4F6B4;

// Text the player has read before is told apart, except in the backlog view
// and the choices, whose colours their drawing sets.
COLORREF GlyphColour() {
  if (g_nPending == PND_BACKLOG || g_nPending == PND_SLCT) return g_crText;
  const CCoreState* core = CoreState();
  if (core && core->m_bReadColour == 1 && IsLineRead(g_ScriptRoot.m_nLine)) return kReadColour;
  return g_crText;
}

void DrawGlyphIn(int x, int y, const char* glyph, COLORREF colour) {
  VirtualScreen* front = g_pVsFront;
  if (!front) return;
  VsSetTextColor(front, colour);
  if (g_bAntiAlias == 1) {
    VsDrawGlyph(reinterpret_cast<const uint8_t*>(glyph), x, y, front);
  } else {
    TextOutA(front->m_hDC, x, y, glyph, 2);
  }
}

}  // namespace

void DrawWindowGlyph(CMsgWindow* window, const char* glyph) {
  DrawGlyphAt(window->m_nX + window->m_nCursorX, window->m_nY + window->m_nCursorY, glyph);
}

void DrawGlyphAt(int x, int y, const char* glyph) {
  const int shadow = static_cast<int>(g_crShadow >> 24);
  if (shadow != 0) DrawGlyphIn(x + shadow, y + shadow, glyph, g_crShadow & 0xFFFFFF);
  const COLORREF colour = GlyphColour();
  DrawGlyphIn(x, y, glyph, colour);
  if (g_pfnGlyphDrawn) {
    const auto code = static_cast<uint16_t>(static_cast<uint8_t>(glyph[0]) * 256 + static_cast<uint8_t>(glyph[1]));
    g_pfnGlyphDrawn(code, x, y, colour);
  }
}
