/*
 * Hit-tests and draws the screens' control rows: a point is tested against each rectangle with its
 * right and bottom edges included, a control is cleared by copying its rectangle back from the
 * background, and a look is alpha-blended on from the parts picture.
 */
#include "screens/control_row.h"

#include "graphics/picture/blit.h"

bool HitControl(const ControlRow& row, int x, int y) {
  // The sums are taken in 64 bits so x + w cannot overflow. For a row at x 64, w 370: x 434 hits,
  // x 435 misses.
  return x >= row.x && int64_t{x} <= int64_t{row.x} + row.w && y >= row.y && int64_t{y} <= int64_t{row.y} + row.h;
}

int HitControls(const ControlRow* rows, int first, int count, int x, int y) {
  // Where rectangles overlap, the lowest index wins; a count of 0 gives -1.
  for (int i = first; i < first + count; ++i)
    if (HitControl(rows[i], x, y)) return i;
  return -1;
}

void RestoreControl(const ControlRow& row, const CBuffer& background, CBuffer* target) {
  CopyBufferRect(target, row.x, row.y, row.w, row.h, &background, row.x, row.y);
}

void BlendControlLook(const ControlRow& row, ControlLook look, const CBuffer& parts, CBuffer* target) {
  // The normal look is the default, kept when the look is kNormal.
  int sx = row.nx, sy = row.ny;
  switch (look) {
    case ControlLook::kNormal: break;
    case ControlLook::kHover: sx = row.hx, sy = row.hy; break;
    case ControlLook::kPressed: sx = row.px, sy = row.py; break;
    case ControlLook::kSelected: sx = row.sx, sy = row.sy; break;
  }
  AlphaBlit(target, row.x, row.y, row.w, row.h, &parts, sx, sy);
}
