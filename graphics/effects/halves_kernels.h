// The per-picture effects of the transitions that take the old picture into
// an effect and bring the new one out of it (mosaic, blur, sine wave,
// collapse, noise smear). Each rewrites the whole destination from the
// source at progress t; the two may not be the same picture. Pixels built
// from several source pixels get alpha 0.
#pragma once
#include <algorithm>

#include "graphics/picture/buffer.h"

// Every kernel first limits t to 0..1 (NaN counts as 0).
inline float ClampProgress(float t) { return t > 0.0f ? (t < 1.0f ? t : 1.0f) : 0.0f; }

// The kernels work on the part both pictures hold: w x h from the top-left,
// 0 x 0 when either is missing.
struct KernelArea {
  int w = 0, h = 0;
};
inline KernelArea CommonArea(const CBuffer* destination, const CBuffer* source) {
  if (!destination || !source || destination->IsEmpty() || source->IsEmpty() || destination->m_nBytesPerPixel != 4 ||
      source->m_nBytesPerPixel != 4)
    return {};
  return {std::min(destination->Width(), source->Width()), std::min(destination->Height(), source->Height())};
}

// Blocks of trunc(32t + 8) pixels square from the top-left, each the mean of its source block.
void MosaicFx(CBuffer* destination, const CBuffer* source, float t);
// Each pixel the mean of its row's pixels within trunc(320t) of it; 1 or less copies.
void HBlurFx(CBuffer* destination, const CBuffer* source, float t);
// Rows shifted by a sine of the row and the kept phase, 1024t pixels at most;
// each frame after t = 0 moves the phase on.
void SineWaveFx(CBuffer* destination, const CBuffer* source, float t);
// The phase of the sine wave lives for the whole run; its transition's finish starts it over.
float SineWavePhase();
void ResetSineWavePhase();
// The picture squeezed between black bands growing from the top and bottom
// (V) or the left and right (H), while its other sides are cut by as much.
void CollapseV(CBuffer* destination, const CBuffer* source, float t);
void CollapseH(CBuffer* destination, const CBuffer* source, float t);
// Rows cut into runs of 1 to trunc(256t + 16) pixels of the shared random
// sequence, each filled with the colour at its middle (NoiseSmear) or the
// mean of its pixels (NoiseSmear2).
void NoiseSmear(CBuffer* destination, const CBuffer* source, float t);
void NoiseSmear2(CBuffer* destination, const CBuffer* source, float t);
