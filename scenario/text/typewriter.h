// The typewriter: puts the current message into the current window one glyph
// per step, while slot 0 of the effect queue holds the typing code.
#pragma once

void TypeMessageText();
