// The pieces the message input's handlers share: window buttons, choices,
// wait buttons, hiding the windows, the prompt icon and the backlog view.
#pragma once
#include <cstdint>

struct CButton;
struct CMsgWindow;

// Hit tests of windows, choices and wait buttons count the right and bottom
// edges as inside.
inline bool InsideInclusive(int px, int py, int x, int y, int w, int h) {
  return px >= x && px <= x + w - 1 && py >= y && py <= y + h - 1;
}
// Those of the backlog's buttons and entries do not.
inline bool InsideStrict(int px, int py, int x, int y, int w, int h) {
  return px > x && px < x + w && py > y && py < y + h;
}

// The current window's button under the cursor: 0 when none. With `act` 0
// it only answers 1; else the button looks pressed and, unless `pressOnly`,
// its command runs.
int MsgClickWindowButton(int act, int pressOnly);
// Every window button in its resting or hover look, with the tooltip of the
// one under the cursor.
void MsgHoverWindowButtons(CMsgWindow* window);
// The window's drawing put every button on the front screen in the look of
// `pointed` (null: none): a hover pass right after a tick's redraw that did so
// has nothing to draw.
void NoteWindowButtonsDrawn(const CMsgWindow* window, const CButton* pointed);

// The highlighted choice picked when the cursor lies in its box.
void MsgSelectChoice(CMsgWindow* window);
// Up (-1) or down (+1) among the choices.
void MsgMoveChoice(CMsgWindow* window, int step);
// The choice under the cursor highlighted.
void MsgHoverChoice(CMsgWindow* window);

// The wait button under the cursor pressed; unless `pressOnly` it is chosen.
// 1 when one was hit.
int MsgClickWaitButton(int pressOnly);
// 1 when the right-click value was set and went into "reg".
int MsgCancelWaitButton();
// The cursor to the previous (-1) or next (+1) wait button.
void MsgMoveWaitButton(int step);
void MsgHoverWaitButtons();

// Windows hidden by the player shown again, or (with `unhideOnly` 0) the
// shown ones hidden; 1 when the windows changed.
int MsgUnhideWindows(int unhideOnly, int byPlayer);
// A right click at a prompt or a choice: shown windows hide, hidden ones show.
void MsgToggleWindows();

// The line-prompt icon taken off the front screen and the window.
void ErasePromptIcon(CMsgWindow* window);
// The voice stopped when the player's setting asks for it.
void MsgStopVoiceOnClick();
// The voice stopped, marked as ended when it was playing.
void StopVoice();

// The backlog view (backlog_view.cpp).
bool BacklogViewOpen();
void BacklogClose();
// The view given up without a redraw, as its entries are about to go: no
// page is kept, no state waits under it and "タイトルに戻る" is free again.
void BacklogForget();
// Home (0x400) and End (0x800).
void BacklogShowEnd(uint32_t key);
// One page back (delta >= 0) or on (delta < 0), opening the view upward.
void BacklogWheel(int delta);
int BacklogClickButton(int pressOnly);
void BacklogReplayVoice();
void BacklogHover();
