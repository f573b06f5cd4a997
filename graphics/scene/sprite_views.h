// Views on the pixels the sprite drawing works on, each with the program's
// "MMX" switch so that the blits take the path players saw.
#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "graphics/app_graphics.h"
#include "graphics/picture/buffer.h"
#include "graphics/scene/sprite.h"
#include "graphics/screen/virtual_screen.h"

// w x h pixels of 4 bytes with rows of 4 * w bytes; empty without pixels.
inline void MakePixelView(const uint8_t* pixels, int w, int h, CBuffer* view) {
  if (!pixels || w <= 0 || h <= 0) w = h = 0;
  SetupBufferHeader(view, w, h, 32, const_cast<uint8_t*>(pixels));
  view->m_pMmxFlag = &AppGraphics().m_bUseMmx;
}

// A 1024 x 600 picture.
inline void MakeScreenView(uint8_t* pixels, CBuffer* view) { MakePixelView(pixels, kVsWidth, kVsHeight, view); }

// How many of a record's first `rows` rows of `bytesPerPixel` pixels its
// block holds: a short block draws short, never past its end.
inline int RecordRows(const CSpriteHead& s, int64_t rows, int bytesPerPixel) {
  if (!s.m_pPixels || s.m_nWidth <= 0 || rows <= 0) return 0;
  const int64_t held = static_cast<int64_t>(s.m_nPixelBytes / (static_cast<size_t>(s.m_nWidth) * bytesPerPixel));
  return static_cast<int>(std::min(rows, held));
}
