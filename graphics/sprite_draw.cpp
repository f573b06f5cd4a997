#include "graphics/sprite_draw.h"

void DrawSprite(const CSprite*, int, int, VirtualScreen*, int, int, int, int, int) {}

void DrawPaletted8Alpha(const CSprite*, int, int, int, int, int, int, uint8_t*, int) {}
