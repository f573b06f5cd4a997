// The text mode set by the script command `mode`: 0 and 3 ignore the decide
// input; only 0 lets the save and load switches act; 2 accumulates messages
// in the window and the backlog, and does not join consecutive text lines.
#pragma once

extern int g_nTextMode;

// Modes 0 and 3: the main dispatch ignores the decide input, so no click
// ends a wait.
inline bool TextModeIgnoresDecide(int mode) { return mode == 0 || mode == 3; }
