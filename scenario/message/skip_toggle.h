// Skip mode, switched by the player (key V, the "startskip" button) and
// ended by a choice, and the waits that skipping ends at once.
#pragma once

// Skip mode on (8) goes off (1). Otherwise, unless a choice or the backlog
// view waits, and unless a prompt waits while the player has hidden a
// window, skip mode goes on and the waits are skipped.
void ToggleSkip();

// Skipping starts: the voice and the first effect channel stop (a script
// waiting for that effect goes on), and a pause or a prompt is passed, a page
// prompt cleared, unless the player has hidden the window, which ends the
// skipping instead.
void MsgSkipWaits();
