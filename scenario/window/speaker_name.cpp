// The speaker's name: inline as 【name】 at the start of the text, or centred
// on the name plate of a window with a frame image.
#include "scenario/window/speaker_name.h"

#include <cstring>

#include "graphics/screen/draw_rect.h"
#include "scenario/text/line_break.h"
#include "scenario/window/message_draw.h"
#include "scenario/window/message_show.h"
#include "scenario/window/message_window.h"
#include "scenario/window/name_plate.h"
#include "scenario/scene/screen_selector.h"
#include "scenario/saved/settings.h"
#include "scenario/script/sjis_chars.h"
#include "scenario/text/text_colours.h"
#include "scenario/text/text_glyph.h"

namespace {

constexpr char kOpenName[] = "\x81\x79";   // 【
constexpr char kCloseName[] = "\x81\x7A";  // 】
constexpr int kPlateTextDy = 12;

// Names are drawn two bytes a glyph; a lone last byte is drawn as a glyph
// of its own, and the name's end is never passed.
template <typename Fn>
void ForEachGlyph(const char* name, Fn fn) {
  for (const char* p = name; *p != '\0'; p += 2) {
    const char glyph[2] = {p[0], p[1]};
    fn(glyph);
    if (p[1] == '\0') break;
  }
}

void Collect(CDrawRect* collector, int x, int y, int w, int h) {
  if (collector) {
    collector->Add(x, y, x, y, w, h);
  } else {
    PresentArea(x, y, w, h);
  }
}

void DrawInline(CMsgWindow* window, const char* name, CDrawRect* collector) {
  const int advance = GlyphAdvance(window);
  DrawTextRun(window, kOpenName);
  ForEachGlyph(name, [&](const char* glyph) {
    DrawWindowGlyph(window, glyph);
    ++window->m_nColumn;
    window->m_nCursorX = static_cast<int16_t>(window->m_nCursorX + advance);
    if (window->m_nColumn >= window->m_nCharsPerLine) WrapLine(window);
  });
  DrawTextRun(window, kCloseName);
  Collect(collector, window->m_nX + window->m_nOriginX, window->m_nY + window->m_nOriginY,
          advance * window->m_nCharsPerLine, g_nFontSize + window->m_nCharGap);
}

void DrawOnPlate(CMsgWindow* window, const char* name, CDrawRect* collector) {
  int w = 0, h = 0;
  NamePlateSize(&w, &h);
  const int advance = GlyphAdvance(window);
  const int shadow = static_cast<int>(g_crShadow >> 24);
  const int glyphs = static_cast<int>(std::strlen(name) / 2);
  int x = window->m_nX + w / 2 - advance * glyphs / 2 + kNamePlateDx;
  const int y = window->m_nY + kPlateTextDy + h / 2 - (shadow + g_nFontSize) / 2;
  ForEachGlyph(name, [&](const char* glyph) {
    DrawGlyphAt(x, y, glyph);
    x += advance;
  });
  // The caller steps to the next line after a name; on the plate the text
  // keeps the first line.
  --window->m_nLine;
  window->m_nCursorY = static_cast<int16_t>(window->m_nCursorY - LineStep(window));
  Collect(collector, window->m_nX + kNamePlateDx, window->m_nY + kNamePlateDy, w, h);
}

}  // namespace

void DrawSpeakerNameIn(CMsgWindow* window, const char* name, CDrawRect* collector, int resetY, int usePlate) {
  if (!window || !name) return;
  window->m_nColumn = 0;
  window->m_nLine = 0;
  window->m_nCursorX = window->m_nOriginX;
  if (resetY == 1) window->m_nCursorY = window->m_nOriginY;
  if (window->m_nShown == 0) {
    window->m_nShown = 1;
    ShowMessageWindow(window, kScreenScene, 1);
  }
  if (usePlate == 1) {
    DrawOnPlate(window, name, collector);
  } else {
    DrawInline(window, name, collector);
  }
}

void DrawSpeakerName(const char* name, CDrawRect* collector, int resetY, int usePlate) {
  DrawSpeakerNameIn(CurrentMsgWindow(), name, collector, resetY, usePlate);
}

const char* SplitSpeakerName(const char* text, char* name, size_t size) {
  if (!text || text[0] != '[') return nullptr;
  const char* start = text + 1;
  const char* p = start;
  while (*p != '\0' && *p != ']') p += SjisCharLen(p);
  SjisCopyN(name, size, start, static_cast<size_t>(p - start));
  return *p == ']' ? p + 1 : p;
}
