// The typewriter: puts the current message into the current window one glyph
// per step, while slot 0 of the effect queue holds the typing code.
#pragma once

void TypeMessageText();

// Text of the current message is still to be typed, or typed and not yet
// logged: the typewriter waits on the text, or types on after a line prompt.
bool HasTextToType();
