// Showing the current message window before a text or a choice list goes
// into it, and moving its text position to the start of the next line.
#pragma once

struct CMsgWindow;

// The current window, or null after the message naming what it is needed
// for (`missing`, UTF-8).
CMsgWindow* RequireMsgWindow(const char8_t* missing);

// Shows the window unless it is shown: the scene is redrawn first when a
// redraw is pending, and then the whole picture is put on the window.
void EnsureWindowShown(CMsgWindow* window);
// The window drawn over the scene again, after the full redraw a pending one
// needs, and put on the window (the whole picture after such a redraw).
void RedrawMessageWindow(CMsgWindow* window);

// The text position to column 0 at the origin's x on the next line.
void MoveToNextTextLine(CMsgWindow* window);
// The height of a text line: the line gap plus the font size.
int LineStep(const CMsgWindow* window);
