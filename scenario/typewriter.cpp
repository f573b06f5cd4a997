// The glyph drawing arrives with the message windows; until then a step types
// nothing.
#include "scenario/typewriter.h"

void TypeMessageText() {}
