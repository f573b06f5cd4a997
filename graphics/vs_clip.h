// Clipping of a drawn rectangle to a picture of width x height: a negative
// destination position cuts the rectangle on the left or top (the source
// position moves on by as much), the part beyond the right or bottom is dropped.
#pragma once

struct VsClipRect {
  int dx, dy, w, h, sx, sy;
};

// False when nothing is left.
inline bool VsClip(VsClipRect& r, int width, int height) {
  if (r.dx < 0) {
    r.sx -= r.dx;
    r.w += r.dx;
    r.dx = 0;
  }
  if (r.dy < 0) {
    r.sy -= r.dy;
    r.h += r.dy;
    r.dy = 0;
  }
  if (r.dx >= width || r.dy >= height) return false;
  if (r.w > width - r.dx) r.w = width - r.dx;
  if (r.h > height - r.dy) r.h = height - r.dy;
  return r.w > 0 && r.h > 0;
}

// The same rectangle clipped to its source picture as well.
inline bool VsClipBoth(VsClipRect& r, int dstWidth, int dstHeight, int srcWidth, int srcHeight) {
  if (!VsClip(r, dstWidth, dstHeight)) return false;
  VsClipRect s{r.sx, r.sy, r.w, r.h, r.dx, r.dy};
  if (!VsClip(s, srcWidth, srcHeight)) return false;
  r = VsClipRect{s.sx, s.sy, s.w, s.h, s.dx, s.dy};
  return true;
}
