// Additive drawing: the source's colour added to the destination, saturated.
#pragma once

#include "graphics/picture/buffer.h"

// Clipped on all four edges (a negative dx or dy cuts the rectangle on the
// left or top) and to the source. B, G, R become min(255, d + s), the alpha
// stays; on the MMX path (destination's switch 1, even width) the alpha byte
// is added as well.
void AddBlit(const CBuffer* pSrc, CBuffer* pDst, int dx, int dy, int w, int h, int sx, int sy);
