// The per-tick redraw held to what moved. A tick's redraw composes the scene
// and the message layer again from their records; while nothing but the
// animated sprites, the falling particles and the drawing on the front
// screen between ticks (the buttons under the cursor, a click's erase)
// changed since the last one, every pixel outside their places would come
// out as it already is, so the redraw draws only those places and shows
// only them. Whatever else happened in between (a script line, a screen, an
// effect, a drawing on a screen behind the front, a change of a record)
// makes the next redraw whole.
#pragma once

#include "graphics/picture/tile_region.h"

// Before a tick's redraw: when it may be held to what moved, the region is
// set as the screens' scissor until EndTickRedraw.
void BeginTickRedraw(bool animated);
// After the tick's redraw, held or whole: what it leaves is where the next
// one starts from.
void EndTickRedraw();
// A tick that did not run the redraw, or ran another effect.
void ForgetTickRedraw();
// True while the last tick's redraw is where the next one may start from:
// since it, no script line, effect or screen drew outside the primitives.
// The same whether the redraws are held or not, so that what is drawn
// between ticks on its strength is the same both ways.
bool TickRedrawKnowsTheScreens();
// Counts the ticks' redraws: what a tick's redraw drew carries its number.
uint64_t TickRedrawSerial();
// True while the screens hold, in the rectangle, just what the last tick's
// redraw left there, which is what a whole redraw would leave: no screen
// behind the front was drawn on since, nor the front there.
bool TickLeftTheScreensAt(int x, int y, int w, int h);
// The region the last tick's redraw was held to; null when it was whole.
const TileRegion* HeldTickRegion();

// 0 makes every redraw whole (tests compare the two ways).
extern int g_bHoldTickRedraw;
