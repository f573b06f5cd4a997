// The message windows `wnd` makes, and what frees a window record's pictures
// and buttons (the message windows' and the backlog view's alike).
#pragma once

struct CMsgWindow;

// More windows than any game needs; a larger count is refused.
constexpr int kMaxMsgWindows = 256;

// Replaces the windows with `count` (1 to kMaxMsgWindows) fresh records in
// shown state 2, window 0 current. The windows made before are freed first,
// also when memory runs out (then there are none): 1 made, 0 not.
int MakeMsgWindows(int count);
// Frees the windows MakeMsgWindows made, with their pictures and buttons.
// Windows the table did not make are left to their owner.
void FreeMsgWindows();

// The frame image, both prompt icons and every window button with its
// tooltip freed; the record itself stays.
void FreeWindowPictures(CMsgWindow* window);
// Every window button with its pictures and tooltip; the list ends empty.
void FreeWindowButtons(CMsgWindow* window);
