// Drawing one sprite record onto a virtual screen. The per-format workers
// come with the image loader; until then nothing is drawn.
#pragma once
#include <cstdint>

struct CSprite;
struct VirtualScreen;

// One cel of the record with its top-left corner at (x, y). With `toBase` a
// normal sprite aimed at the scene screen goes to the base screen; `advance`
// lets the overlays step when this draw ends the normal sprites.
void DrawSprite(const CSprite* sprite, int x, int y, VirtualScreen* screen, int cel, int lastCel,
                int alpha, int toBase, int advance);
// The w x h rectangle at (sx, sy) of an 8-bit (or 32-bit) record drawn at
// (dx, dy) on a 1024 x 600 picture.
void DrawPaletted8Alpha(const CSprite* sprite, int sx, int sy, int w, int h, int dx, int dy,
                        uint8_t* destination, int alpha);
