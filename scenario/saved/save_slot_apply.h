// Puts a prepared slot into the running game: the windows, sprites,
// overlays, wait buttons and gauges, the script at the saved line with its
// text, the scene, the backlog, the sounds, and the half-second cross-fade
// that brings back the wait state saved with the game. Nothing here can
// fail: the slot was checked while it was prepared.
#pragma once

#include "scenario/saved/save_slot_check.h"

// `slot` is the index the game came from; the quick slot's cross-fade
// starts from the picture shown.
void ApplySlotLoad(PreparedLoad* load, int slot);
