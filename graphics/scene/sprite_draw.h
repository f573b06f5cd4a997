// Drawing one sprite or button record onto a virtual screen, with the
// per-format workers, the blend modes and the animation steps of the ".abm"
// kinds. All drawing goes to 1024 x 600 pictures with rows of 4096 bytes and
// clips to them.
#pragma once
#include <cstdint>

#include "graphics/picture/buffer.h"
#include "graphics/gdi_types.h"

struct CSprite;
struct CSpriteHead;
struct CButton;
struct VirtualScreen;

// One cel of the record with its top-left corner at (x, y). With `toBase` a
// normal sprite aimed at the scene screen goes to the base screen; `advance`
// lets the overlays and the raster wave step when this draw ends the normal
// sprites (the carry step). Animated kinds step their animation.
void DrawSprite(CSprite* sprite, int x, int y, VirtualScreen* screen, int cel, int lastCel, int alpha, int toBase,
                int advance);
// The same draw without the carry step, for a picture composed by other
// means that a copy of the base screen must not cover.
void DrawSpriteOnly(CSprite* sprite, int x, int y, VirtualScreen* screen, int cel, int lastCel, int alpha, int toBase);
// True when DrawSprite with these arguments sets every pixel of the screen
// it draws on, whatever it held: the background's 24-bit picture clearing
// what it leaves.
bool DrawDefinesScreen(const CSprite* sprite, int x, int y, int lastCel, int alpha);
// True when the background's own draw in the scene (at its place, cel and
// full opacity) sets every pixel of the base screen, whatever it held.
bool BackgroundDefinesBase(const CSprite* background);
// A button: its layer class is its command's first byte; it never animates.
void DrawSprite(CButton* button, int x, int y, VirtualScreen* screen, int cel, int lastCel, int alpha, int toBase,
                int advance);

// After the last normal sprite of the scene: the base screen into the scene
// screen (through the raster wave when it runs) and the overlays over it.
void CarryBaseToScene(int advance);

// Redraws one button cel in place. Screens by selector: 0 clean, 1 scene,
// 2 base, 3 front; any other value: front as destination, scene as source.
void DrawButton(CButton* button, int x, int y, int state, int lastCel, int destination, int restoreSource);

// The w x h rectangle at (sx, sy) of an 8-bit record (a 32-bit one goes to
// DrawImage32Blend) drawn at (dx, dy) of a 1024 x 600 picture.
void DrawPaletted8Alpha(const CSpriteHead* sprite, int sx, int sy, int w, int h, int dx, int dy,
                        uint8_t* destination, int alpha);
// A rectangle of a 32-bit record by its blend mode; `layerClass` 2 draws at
// the window opacity.
void DrawImage32Blend(const CSpriteHead* sprite, int sx, int sy, int w, int h, int dx, int dy, uint8_t* destination,
                      int alpha, int layerClass = 0);
void DrawAbmKind1(CSprite* sprite, int x, int y, VirtualScreen* screen);
void DrawAbmKind2(CSprite* sprite, int x, int y, VirtualScreen* screen, int alpha);
void DrawAbmKind3(CSprite* sprite, int x, int y, VirtualScreen* screen, int alpha);
int GetSequenceLength(const CSprite* sprite, int sequence);

// Destination B, G, R moved toward a colour by the source alpha:
// d + ((c - d) * a >> 8); the destination's alpha stays.
void TintByAlpha(const CBuffer* source, int sx, int sy, CBuffer* destination, int dx, int dy, int w, int h,
                 int blue, int green, int red);
void TintByAlphaPacked(COLORREF colour, const CBuffer* source, int sx, int sy, CBuffer* destination, int dx, int dy,
                       int w, int h);
// A kind-1 frame added over its key frame: min(255, d + r + ((s - r) * a >> 8)).
void BlendAddLerp(const CBuffer* source, int sx, int sy, CBuffer* destination, int dx, int dy, int w, int h,
                  const CBuffer* reference, int rx, int ry);
// Signed offsets (clamped to -255..255) added to an inclusive rectangle of a
// 1024 x 600 picture, read from `source`, saturated.
void AddColorOffsetRect(const RECT* rect, uint8_t* destination, const uint8_t* source, int red, int green, int blue);

// The fall and filter layers over a screen when either is active.
void DrawOverlays(VirtualScreen* screen, int advance);
