// The backlog view's darkening of the scene, which the redraw of a button
// under the open view repeats.
#pragma once
#include <cstdint>

#include "platform/wintypes.h"

// The inclusive rectangle read from `source` and written darkened into
// `destination` (1024 x 600 pictures): each channel moves toward the backlog
// record's colour by its percentage.
void DarkenBacklogRect(const RECT& rect, uint8_t* destination, const uint8_t* source);
