#include "scenario/text/line_break.h"

#include "scenario/window/message_show.h"
#include "scenario/window/message_window.h"

namespace {

constexpr bool IsOdd(uint16_t code) { return (code & 1) != 0; }

// The glyph at p as its code, and the bytes it takes (0 at the end of the
// text, 1 for a last byte before the end).
uint16_t CodeAt(const char* p, int* bytes) {
  const auto b0 = static_cast<uint8_t>(p[0]);
  if (b0 == 0) {
    *bytes = 0;
    return 0;
  }
  const auto b1 = static_cast<uint8_t>(p[1]);
  *bytes = b1 == 0 ? 1 : 2;
  return static_cast<uint16_t>(b0 << 8 | b1);
}

bool IsNewLineEscape(const char* p) { return p[0] == '\\' && (p[1] == 'n' || p[1] == 'N'); }

}  // namespace

bool IsClosingMark(uint16_t code) {
  return (code >= 0x8101 && code <= 0x814F) || (code >= 0x8150 && code <= 0x817B && !IsOdd(code));
}

bool IsOpeningBracket(uint16_t code) { return code >= 0x8165 && code <= 0x817B && IsOdd(code); }

bool IsSmallMark(uint16_t code) {
  switch (code) {
    case 0x8158: case 0x815B: case 0x8163: case 0x82C1: case 0x82E5: case 0x82EC:
    case 0x8362: case 0x838E: case 0x8395: case 0x8396:
      return true;
    default:
      break;
  }
  return (IsOdd(code) && ((code >= 0x829F && code <= 0x82A7) || (code >= 0x82E1 && code <= 0x82E3) ||
                          (code >= 0x8383 && code <= 0x8387))) ||
         (!IsOdd(code) && code >= 0x8340 && code <= 0x8348);
}

bool WrapsBefore(int column, int charsPerLine, const char* next) {
  int bytes = 0;
  const uint16_t n = CodeAt(next, &bytes);
  if (column < charsPerLine) return column == charsPerLine - 1 && bytes == 2 && IsOpeningBracket(n);
  if (bytes == 0 || IsNewLineEscape(next) || (next[0] == '@' && column == charsPerLine)) return false;
  if (bytes < 2) return true;
  const char* after = next + 2;
  if (IsSmallMark(n) && IsNewLineEscape(after)) return false;
  if (column != charsPerLine) return true;
  // Only one mark hangs past the end. A closing mark always may (々 is both
  // kinds); a small mark only when no closing mark follows it, so that "ー"
  // before "」" goes down with it.
  if (IsClosingMark(n)) return false;
  if (!IsSmallMark(n)) return true;
  int afterBytes = 0;
  const uint16_t m = CodeAt(after, &afterBytes);
  return afterBytes == 2 && IsClosingMark(m);
}

void WrapLine(CMsgWindow* window) {
  window->m_nCursorX = window->m_nOriginX;
  window->m_nColumn = 0;
  window->m_nCursorY = static_cast<int16_t>(window->m_nCursorY + LineStep(window));
  if (++window->m_nLine > window->m_nLinesPerPage - 1) {
    window->m_nLine = 0;
    window->m_nCursorY = window->m_nOriginY;
  }
}

bool BreakLineIfNeeded(CMsgWindow* window, const char* next) {
  if (!WrapsBefore(window->m_nColumn, window->m_nCharsPerLine, next)) return false;
  WrapLine(window);
  return true;
}
