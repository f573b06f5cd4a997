// The save and load screens as the game screen opens them (keys Z and X, the
// script's `float`): a choice being awaited gets the cursor back on its first
// choice afterwards.
#pragma once

// 1 when the save screen ran (saving is on).
int MsgOpenSaveMenu();
// 1 when a game was loaded.
int MsgOpenLoadMenu();
