// The picture kernels of the wipes and dissolves: each draws one frame of a
// transition from its pictures and a progress t, which it first clamps to
// 0..1. The pictures are the 1024 x 600 screens, so the circles and the
// angular wipes turn about (512, 300); a kernel reads and writes only where
// all its pictures have pixels.
#pragma once
#include <cstdint>

#include "graphics/picture/buffer.h"

constexpr int kWipeCentreX = 512;
constexpr int kWipeCentreY = 300;

// A circle of radius r about the centre: every row the circle touches gets
// `inside` within it and `outside` on both sides; other rows are left as
// they are. Nothing for r < 0.
void IrisWipe(int r, CBuffer* destination, const CBuffer* inside, const CBuffer* outside);
// The circle of radius r about (sx, sy) of the source onto the same offsets
// about (dx, dy) of the destination.
void FillCircleSpans(int r, CBuffer* destination, int dx, int dy, const CBuffer* source, int sx, int sy);

// 1024 dots start on a 32 x 32 grid over the left 800 x 600 and fly to a
// fixed scatter.
constexpr int kWipeDots = 1024;
struct WipeDots {
  int32_t startX[kWipeDots], startY[kWipeDots];
  int32_t endX[kWipeDots], endY[kWipeDots];
};
const WipeDots& DotsWipeTable();
// Dots of the source of radius trunc((1 - t) * 9), each on its way from its
// start to its end, drawn over what the destination shows.
void DotsWipe(CBuffer* destination, const CBuffer* source, float t);

// The angular wipes: `swept` fills wedges turning clockwise from 12, 3, 6 and
// 9 o'clock, 90 * t degrees in all four quadrants at once (QuadWipe) or one
// hand of 360 * t degrees from 12 o'clock (ClockWipe, which leaves quadrants
// the hand has not reached as they are).
void QuadWipe(CBuffer* destination, const CBuffer* swept, const CBuffer* other, float t);
void ClockWipe(CBuffer* destination, const CBuffer* swept, const CBuffer* other, float t);

// The first picture with the second blended over it at trunc(256 * t).
void AlphaFade(CBuffer* destination, const CBuffer* first, const CBuffer* second, float t);
// Bands growing from the top and bottom edges (V) or the left and right
// edges (H) show both pictures at half opacity, then the new picture fills
// in from the middle.
void SplitWipeV(CBuffer* destination, const CBuffer* newPicture, const CBuffer* oldPicture, float t);
void SplitWipeH(CBuffer* destination, const CBuffer* newPicture, const CBuffer* oldPicture, float t);

// Each pixel turns from the old picture to the new one over 256 steps of
// trunc(512 * t), dark mask bytes first. The mask holds one byte per pixel,
// rows of maskWidth bytes. The "MMX" path (destination's switch 1, width a
// multiple of 8) saturates the weight at 127 of 128.
void RuleDissolve(CBuffer* destination, const CBuffer* oldPicture, const CBuffer* newPicture, const uint8_t* mask,
                  int maskWidth, int maskHeight, float t);
// 4 x 4 blocks taken from the first or the second picture by a 16-stage
// pattern: all from the second at t = 0, all from the first at the last stage.
void BlockDissolve(CBuffer* destination, const CBuffer* first, const CBuffer* second, float t);
