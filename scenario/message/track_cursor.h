// The cursor as the game picture sees it, and the menu bar that the
// full-screen modes attach while the cursor rests on the screen's top row.
#pragma once

#include "platform/wintypes.h"

// 0 when `window` is not the active window; else 1 with the cursor's picture
// position. Also called by the screens' pumps.
int MsgTrackCursor(HWND window, int* x, int* y);
