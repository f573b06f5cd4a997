// The presented screen onto the window. The window's DC has no pixels of its
// own: the rectangle goes to the platform's picture at the place the client
// point stands for, and the picture is presented.
#include <algorithm>
#include <cstdint>

#include "graphics/picture/int_range.h"
#include "graphics/screen/window_present.h"
#include "graphics/screen/virtual_screen.h"

void VsPresent(HDC dc_or_null, int left, int top, int right, int bottom, int dx, int dy) {
  VsPresentOffset(dc_or_null, left, top, right, bottom, dx, dy, 0, 0);
}

void VsPresentOffset(HDC dc_or_null, int left, int top, int right, int bottom, int dx, int dy, int offsetX,
                     int offsetY) {
  const VirtualScreen* screen = g_pVsPresent;
  if (screen == nullptr || screen->m_pBits == nullptr) return;
  left = std::clamp(left, 0, kVsWidth);
  right = std::clamp(right, 0, kVsWidth);
  top = std::clamp(top, 0, kVsHeight);
  bottom = std::clamp(bottom, 0, kVsHeight);
  dx = SaturateToInt(int64_t{std::clamp(dx, 0, kVsWidth)} + offsetX);
  dy = SaturateToInt(int64_t{std::clamp(dy, 0, kVsWidth)} + offsetY);
  PixelBlock block{screen->m_pBits, kVsWidth * 4, kVsWidth, kVsHeight};
  CLockHolder hold(&g_csScreen);
  PutOnWindow(block, left, top, right - left + 1, bottom - top + 1, dx, dy);
}
