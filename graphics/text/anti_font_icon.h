// The inline icons of the anti-aliased text, "@0" and "@1": the program's
// bitmaps FONT00 and FONT01 drawn the way a character is drawn for the
// reduction, white with half-grey copies 2 pixels to the left and 2 above.
#pragma once
#include <cstdint>

#include "graphics/picture/buffer.h"

// FONT01 when `which` is '1', FONT00 for anything else, scaled to a square of
// `size` pixels at the top-left of the 32-bit picture, which holds no ink
// yet. False, and the picture as it was, when the icon is missing.
bool DrawIconGlyph(uint8_t which, int size, CBuffer* pPicture);
