// Skip mode, switched by the player (key V, the "startskip" button) and
// ended by a choice.
#pragma once

// Skip mode on (8) goes off (1). Otherwise, unless a choice or the backlog
// view waits, and unless a prompt waits while the player has hidden a
// window, skip mode goes on.
void ToggleSkip();
