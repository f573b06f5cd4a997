// The centred zooms and the rotations of the transitions and sprite effects.
#pragma once
#include "graphics/picture/buffer.h"

struct ZoomRect {
  int x, y, w, h;
};

// factor > 1 enlarges the centre, < 1 shrinks the whole picture into the
// centre; `out` (when given, and only for factor < 1) receives the drawn
// rectangle; with `apply` 0 nothing is drawn.
void ZoomCenter(const CBuffer* source, CBuffer* destination, float factor, ZoomRect* out, int apply);
// The w x h window at (dx, dy) of the destination from the source turned by
// `angle` degrees about (cx, cy) of the source; blend as ScaleBlit's.
void RotateBlit(CBuffer* destination, int dx, int dy, const CBuffer* source, int w, int h, int cx, int cy,
                float angle, int blend);
void ZoomRotateCenter(CBuffer* destination, const CBuffer* source, float zoom, float angle);
