/*
 * Reads the mouse position in game coordinates into two integers.
 */
#include "scenario/message/game_cursor.h"

#include "graphics/screen/screen_coords.h"

void GetGameCursorPos(int* x, int* y) {
  POINT pt;
  GetMouseGamePos(&pt);
  *x = pt.x;
  *y = pt.y;
}
