// The walk of a message text through a window's text position as the
// typewriter would move it, without drawing or timing: the backlog lays its
// entries out with it.
#pragma once

struct CMsgWindow;

// Moves the window's cursor, column and line over `text` (escapes included);
// a voice escape leaves its name in g_szVoiceName. *hasText becomes 1 when the
// text holds a character or a new line. 0 when the walk stopped at a page end
// ("\f"), else 1.
int LayoutText(CMsgWindow* window, const char* text, int* hasText);
