// The window's picture as both implementations keep it: kPictureWidth pixels
// a row. An upload copies only the rows that differ from what the picture
// holds, and tells which changed.
#pragma once
#include <cstdint>

#include "platform/wintypes.h"

namespace plat {

// The rows [top, bottom) that changed; none when top >= bottom.
struct ChangedRows {
  int top, bottom;
};

// Copies rectangle `r` (inside the picture) from `src`, whose rows are `pitch`
// bytes apart and whose first pixel goes to the rectangle's top left.
ChangedRows CopyChangedRows(uint32_t* picture, const uint8_t* src, int pitch, const RECT& r);

}  // namespace plat
