// The sine wave: every row shifted sideways by a sine of its position and of
// a phase that moves on with each frame.
#include <cmath>
#include <cstring>

#include "graphics/picture/blit.h"
#include "graphics/effects/halves_kernels.h"

namespace {

constexpr float kTwoPi = 6.2831855f;
constexpr float kRowStep = 0.05f;
constexpr float kFrameStep = 0.1f;

float s_fPhase = 0.0f;

}  // namespace

float SineWavePhase() { return s_fPhase; }
void ResetSineWavePhase() { s_fPhase = 0.0f; }

void SineWaveFx(CBuffer* destination, const CBuffer* source, float t) {
  const KernelArea area = CommonArea(destination, source);
  if (area.w == 0) return;
  t = ClampProgress(t);
  if (t == 0.0f) {
    CopyBufferRect(destination, 0, 0, area.w, area.h, source, 0, 0);
    return;
  }
  const float amplitude = 1024.0f * t;
  // The argument steps row by row in single precision, as the wave was drawn.
  float angle = s_fPhase;
  for (int y = 0; y < area.h; ++y, angle += kRowStep) {
    const int shift = static_cast<int>(std::sin(angle) * amplitude);
    uint8_t* d = destination->Pixel(0, y);
    const uint8_t* s = source->Pixel(0, y);
    const int moved = area.w - std::abs(shift);
    if (moved <= 0) {
      std::memset(d, 0, static_cast<size_t>(area.w) * 4);
    } else if (shift >= 0) {
      std::memcpy(d + static_cast<size_t>(shift) * 4, s, static_cast<size_t>(moved) * 4);
      std::memset(d, 0, static_cast<size_t>(shift) * 4);
    } else {
      std::memcpy(d, s - static_cast<ptrdiff_t>(shift) * 4, static_cast<size_t>(moved) * 4);
      std::memset(d + static_cast<size_t>(moved) * 4, 0, static_cast<size_t>(-shift) * 4);
    }
  }
  s_fPhase += kFrameStep;
  if (s_fPhase >= kTwoPi) s_fPhase = 0.0f;
}
