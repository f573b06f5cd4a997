// Runs of destination pixels drawn from a turned source: the inner loop of
// the rotations, on the widest vectors the processor has.
#pragma once
#include <cstdint>

#include "graphics/picture/buffer.h"

// Pixel k of a run reads the source at (x0 + ((xs[k] + xr) >> 7),
// y0 + ((yr - ys[k]) >> 7)): xs and ys are the column's shares, xr and yr the
// row's, all in 128ths.
struct TurnedRun {
  const int32_t* xs;
  const int32_t* ys;
  int n;
  int32_t xr, yr;
  int x0, y0;
};

// What a pixel becomes: the source's B, G, R, or those blended by its alpha,
// over the destination's alpha; where the source has no pixel, the
// destination stays, or (kCopyOrBlack) its colour becomes black.
enum class TurnedInk { kCopy, kBlend, kCopyOrBlack };

void DrawTurnedRun(uint8_t* d, const TurnedRun& run, const CBuffer* source, TurnedInk ink);
