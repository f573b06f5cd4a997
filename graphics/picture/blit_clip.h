// Clipping shared by the blits: the blit's own rule (which alone decides the
// MMX path), then the cuts that keep every read and write inside its picture.
#pragma once

#include "graphics/picture/buffer.h"

// A blit's rectangle: where it lands and where each source is read.
struct BlitRect {
  int dx = 0;
  int dy = 0;
  int w = 0;
  int h = 0;
  int sx = 0;  // first source
  int sy = 0;
  int bx = 0;  // second source
  int by = 0;
  bool mmx = false;  // the MMX path applies (after ClipBlit)
};

enum class ClipEdges { kRightBottom, kAll };

// Clips `r` against the destination and `nSources` sources (pSrc, then pSrc2).
// False when nothing is left, a needed picture is missing, or one is not 32-bit.
bool ClipBlit(ClipEdges edges, BlitRect& r, const CBuffer* pDst, int nSources = 0, const CBuffer* pSrc = nullptr,
              const CBuffer* pSrc2 = nullptr);
