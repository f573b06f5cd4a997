// A part of a still picture redrawn where it lies: the frame under a button,
// a tooltip or a choice after what was under it has been restored.
#pragma once
#include <cstdint>

struct CSprite;

// The rectangle (sx, sy, w, h) of the record's first cel drawn at (dx, dy) of
// a 1024 x 600 picture with the look DrawSprite gives the whole cel (its
// format, blend and, for layer class 2, the window opacity). Animated kinds
// are not drawn in part.
void DrawSpritePart(const CSprite* sprite, int sx, int sy, int w, int h, int dx, int dy, uint8_t* destination);
