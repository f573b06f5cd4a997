// The untimed text layout: the typewriter's glyphs and line breaks without
// pacing, logging, voices or waits, for pages and choices drawn again.
#include "scenario/text/line_break.h"
#include "scenario/window/message_draw.h"
#include "scenario/text/text_glyph.h"

void DrawTextRun(CMsgWindow* window, const char* text) {
  const char* p = text ? text : "";
  while (*p != '\0') {
    if (!IsEscapeMark(*p)) {
      p += PutTextGlyph(window, p);
      continue;
    }
    const char c = p[1];
    if (c >= '0' && c <= '9') {
      p += PutTextGlyph(window, p);
      continue;
    }
    switch (c) {
      case 'c': case 'C':
        p += 2;
        p += VoiceNameLength(p, true);
        break;
      case 'n': case 'N':
        WrapLine(window);
        p += 2;
        break;
      case 'f': case 'F': case 'p': case 'P': case 'i': case 'I':
        p += 2;
        break;
      default:
        ++p;  // the letter is read as text
        break;
    }
  }
}
