// Clipping of a drawn rectangle to a picture of width x height: a negative
// destination position cuts the rectangle on the left or top (the source
// position moves on by as much), the part beyond the right or bottom is dropped.
#pragma once
#include <cstdint>

struct VsClipRect {
  int dx, dy, w, h, sx, sy;
};

// False when nothing is left. The arithmetic is 64-bit: positions come from
// scripts and may lie anywhere.
inline bool VsClip(VsClipRect& r, int width, int height) {
  int64_t dx = r.dx, dy = r.dy, w = r.w, h = r.h, sx = r.sx, sy = r.sy;
  if (dx < 0) {
    sx -= dx;
    w += dx;
    dx = 0;
  }
  if (dy < 0) {
    sy -= dy;
    h += dy;
    dy = 0;
  }
  if (dx >= width || dy >= height) return false;
  if (w > width - dx) w = width - dx;
  if (h > height - dy) h = height - dy;
  if (w <= 0 || h <= 0 || sx > INT32_MAX || sy > INT32_MAX) return false;
  r = {static_cast<int>(dx), static_cast<int>(dy), static_cast<int>(w), static_cast<int>(h),
       static_cast<int>(sx), static_cast<int>(sy)};
  return true;
}

// The same rectangle clipped to its source picture as well.
inline bool VsClipBoth(VsClipRect& r, int dstWidth, int dstHeight, int srcWidth, int srcHeight) {
  if (!VsClip(r, dstWidth, dstHeight)) return false;
  VsClipRect s{r.sx, r.sy, r.w, r.h, r.dx, r.dy};
  if (!VsClip(s, srcWidth, srcHeight)) return false;
  r = VsClipRect{s.sx, s.sy, s.w, s.h, s.dx, s.dy};
  return true;
}
