/*
 * Measures voice names and puts one glyph at a window's text cursor, advancing its column and
 * cursor and then applying the shared line-break rule.
 */
#include "scenario/text/text_glyph.h"

#include "scenario/text/line_break.h"
#include "scenario/window/message_draw.h"
#include "scenario/window/message_window.h"
#include "scenario/saved/settings.h"
#include "scenario/script/sjis_chars.h"

size_t VoiceNameLength(const char* name, bool inLayout) {
  size_t n = 0;
  for (; n < kVoiceNameMax; ++n) {
    const char c = name[n];
    if (c == '\0' || IsSjisLeadByte(c) || IsEscapeMark(c)) break;
    if (inLayout && (c == '\r' || c == '\n' || c == '[')) break;
  }
  return n;
}

int GlyphAdvance(const CMsgWindow* window) { return window->m_nCharGap + g_nFontWidth; }

size_t PutTextGlyph(CMsgWindow* window, const char* p) {
  // A byte directly before the terminator is drawn alone, so the next read lands on the NUL rather
  // than past it.
  const size_t bytes = p[1] == '\0' ? 1 : 2;
  const char glyph[2] = {p[0], bytes == 2 ? p[1] : '\0'};
  DrawWindowGlyph(window, glyph);
  ++window->m_nColumn;
  window->m_nCursorX = static_cast<int16_t>(window->m_nCursorX + GlyphAdvance(window));
  BreakLineIfNeeded(window, p + bytes);
  return bytes;
}
