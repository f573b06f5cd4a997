/*
 * Gives the sprite drawing entries bodies that ignore every argument and draw nothing.
 */
#include "graphics/sprite_draw.h"

void DrawSprite(CSprite*, int, int, VirtualScreen*, int, int, int, int, int) {}
void DrawSprite(CButton*, int, int, VirtualScreen*, int, int, int, int, int) {}

void DrawPaletted8Alpha(const CSpriteHead*, int, int, int, int, int, int, uint8_t*, int) {}
