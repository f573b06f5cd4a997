// The roads by which picture rectangles reach the window in each screen mode.
#pragma once
#include <cstdint>
#include <vector>

#include "graphics/gdi_types.h"
#include "graphics/picture/tile_region.h"
#include "platform/wintypes.h"

// 32-bit pixels of a given size, rows `nPitch` bytes apart.
struct PixelBlock {
  const uint8_t* pBits = nullptr;
  int nPitch = 0;
  int nWidth = 0;
  int nHeight = 0;
};

// The one road of the game picture: collected for the stretch in mode 1,
// else the presented screen's rectangle at (dx, dy) (clamped as a picture
// point, then shifted by the window's offsets in mode 2). Any DC means the
// window here.
void BlitToWindow(int sx, int sy, int dx, int dy, int w, int h, HDC dc);
// BlitToWindow of each rectangle of the presented screen in place, the
// picture presented once after them.
void BlitRectsToWindow(const std::vector<ScreenRect>& rects);
// The block's (0, 0, w, h) at (x, y) (shifted in mode 2); nothing in mode 1.
void BitBltToWindow(HDC dc, int x, int y, int w, int h, const PixelBlock& source);
// Mode 1 with a presenter only. Without a rectangle, what the collector holds
// (emptied); with one, the rectangle of the front screen, or, with a block,
// the block's top-left part put at the rectangle's top-left corner.
void PresentStretched(const RECT* rect, const PixelBlock* pixels);
// The parts of the client area outside the picture are black.
void PaintBorders(HDC dc);

// `w` x `h` from (sx, sy) of the block to the client point (dx, dy), cut to
// the block and to the picture, and the picture presented where it lies now.
void PutOnWindow(const PixelBlock& source, int sx, int sy, int w, int h, int dx, int dy);
// The same to the picture point (px, py), without presenting: any thread.
// False when nothing of it lies in the picture.
bool UploadToPicture(const PixelBlock& source, int sx, int sy, int w, int h, int px, int py);
// The picture shown where the screen mode puts it. Main thread.
void PresentPictureWhereItLies();
