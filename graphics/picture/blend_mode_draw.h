// The blend modes of a sprite record applied to one 32-bit picture.
#pragma once

#include "graphics/picture/buffer.h"

// By the record's blend mode: 1 added, 2 moved toward black and 3 toward
// white by the source alpha, any other blended by the source alpha at
// `opacity`. The rectangle (sx, sy, w, h) of the source lands at (dx, dy).
void DrawByBlendMode(int blend, const CBuffer* source, int sx, int sy, int w, int h, CBuffer* destination, int dx,
                     int dy, int opacity);
