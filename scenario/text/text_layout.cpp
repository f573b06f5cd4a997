#include "scenario/text/text_layout.h"

#include <cstring>

#include "scenario/text/line_break.h"
#include "scenario/window/message_show.h"
#include "scenario/window/message_window.h"
#include "scenario/saved/settings.h"
#include "scenario/script/sjis_chars.h"

namespace {

constexpr size_t kVoiceNameMax = 16;

bool IsEscape(char c) { return c == '\\' || c == '@'; }

void NewLine(CMsgWindow* w) {
  w->m_nCursorX = w->m_nOriginX;
  w->m_nColumn = 0;
  ++w->m_nLine;
  w->m_nCursorY = static_cast<int16_t>(w->m_nCursorY + LineStep(w));
  if (w->m_nLine >= w->m_nLinesPerPage) {
    w->m_nLine = 0;
    w->m_nCursorY = w->m_nOriginY;
  }
}

// Back to the start of the line. A text that ended with a line break has no
// last line of its own, so that line is not counted, also when the break
// wrapped to the top of the page (the counter then stands at -1).
void EndWalk(CMsgWindow* w, bool afterBreak) {
  w->m_nColumn = 0;
  w->m_nCursorX = w->m_nOriginX;
  if (w->m_nLine >= w->m_nLinesPerPage) {
    w->m_nCursorY = w->m_nOriginY;
    w->m_nLine = 0;
  } else if (afterBreak) {
    --w->m_nLine;
  }
}

const char* TakeVoiceName(const char* p) {
  size_t n = 0;
  while (n < kVoiceNameMax && p[n] && !IsSjisLeadByte(p[n]) && p[n] != '\r' && p[n] != '\n' && !IsEscape(p[n]) &&
         p[n] != '[')
    ++n;
  std::memset(g_szVoiceName, 0, sizeof g_szVoiceName);
  std::memcpy(g_szVoiceName, p, n);
  return p + n;
}

}  // namespace

int LayoutText(CMsgWindow* w, const char* text, int* hasText) {
  const char* p = text;
  bool afterBreak = false;
  for (;;) {
    const char c = *p;
    if (c == '\0') {
      EndWalk(w, afterBreak);
      return 1;
    }
    if (c == '[') {
      // The speaker's name takes a line of its own.
      ++p;
      while (*p && *p != ']') p += SjisCharLen(p);
      if (*p == ']') ++p;
      MoveToNextTextLine(w);
      w->m_nLine = 1;
      afterBreak = true;
      continue;
    }
    if (IsEscape(c)) {
      const char e = p[1];
      if (e == 'c' || e == 'C') {
        p = TakeVoiceName(p + 2);
        continue;
      }
      if (e == 'f' || e == 'F') {
        EndWalk(w, afterBreak);
        return 0;
      }
      if (e == 'i' || e == 'I' || e == 'p' || e == 'P') {
        p += 2;
        continue;
      }
      if (e == 'n' || e == 'N') {
        *hasText = 1;
        NewLine(w);
        afterBreak = true;
        p += 2;
        continue;
      }
      if (e < '0' || e > '9') {
        ++p;  // the letter after it is text
        continue;
      }
      // An escaped digit is one glyph, the escape its first byte.
    }
    // Every glyph takes two bytes, as the typewriter draws it; a byte alone
    // before the terminator is one.
    *hasText = 1;
    ++w->m_nColumn;
    w->m_nCursorX = static_cast<int16_t>(w->m_nCursorX + w->m_nCharGap + g_nFontWidth);
    p += p[1] != '\0' ? 2 : 1;
    afterBreak = BreakLineIfNeeded(w, p);
  }
}
