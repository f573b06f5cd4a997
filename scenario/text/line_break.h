// Where text lines break: the character classes of the closing marks, the
// opening brackets and the small marks, and the rule the typewriter, the
// untimed text layout and the backlog layout share.
#pragma once
#include <cstdint>

struct CMsgWindow;

// Codes are Shift-JIS, lead byte * 256 + trail byte.
bool IsClosingMark(uint16_t code);
bool IsOpeningBracket(uint16_t code);
bool IsSmallMark(uint16_t code);

// After a glyph was drawn and counted on a line of `column` glyphs of at most
// `charsPerLine`: whether the line wraps before the text at `next`.
bool WrapsBefore(int column, int charsPerLine, const char* next);
// The wrap itself: cursor x to the origin, column 0, one line step down and
// line + 1; past the last line of the page, back to its top line.
void WrapLine(CMsgWindow* window);
// WrapsBefore on the window's counters, then WrapLine when it wraps. True when it wrapped.
bool BreakLineIfNeeded(CMsgWindow* window, const char* next);
