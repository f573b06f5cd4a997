// Stand-in until the line-breaking rule arrives: no line ever wraps.
#include "scenario/line_break.h"

bool IsClosingMark(uint16_t) { return false; }
bool IsOpeningBracket(uint16_t) { return false; }
bool IsSmallMark(uint16_t) { return false; }
bool WrapsBefore(int, int, const char*) { return false; }
void WrapLine(CMsgWindow*) {}
bool BreakLineIfNeeded(CMsgWindow*, const char*) { return false; }
