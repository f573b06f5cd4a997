// The two raster waves and their shared state.
#include "graphics/effects/raster_wave.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <numbers>

#include "graphics/picture/scale_kernels.h"
#include "graphics/scene/scene_state.h"
#include "graphics/scene/sprite_views.h"

namespace {

constexpr int kTableSteps = 64;
constexpr int32_t kLowestAmplitude = -2;
constexpr int32_t kHighestAmplitude = 64;
constexpr int kBands = 60;
constexpr int kLastPhase = 32;
constexpr int kMiddlePhase = 16;
// Two rows an entry, but the last entry only one: 127 rows a turn.
constexpr int kRowsPerTurn = 2 * kTableSteps - 1;

RasterWaveState s_Wave;

const std::array<int32_t, kTableSteps + 1>& SineTable() {
  static const std::array<int32_t, kTableSteps + 1> table = [] {
    std::array<int32_t, kTableSteps + 1> t{};
    for (int k = 0; k <= kTableSteps; ++k)
      t[static_cast<size_t>(k)] = static_cast<int32_t>(std::lround(32.0 + 32.0 * std::sin(2.0 * std::numbers::pi * k / kTableSteps)));
    return t;
  }();
  return table;
}

// Row by row, shifted left by `shift` (right when negative): whole pixels,
// as the base is carried without the wave; the vacated part black.
void DrawShiftedRows(CBuffer* destination, const CBuffer* source, int32_t amplitude, int index) {
  const int w = std::min(destination->Width(), source->Width());
  const int h = std::min(destination->Height(), source->Height());
  for (int y = 0; y < h; ++y) {
    const int k = ((2 * index + y) % kRowsPerTurn) / 2;
    const int shift = (RasterSine(k) - 32) * amplitude / 64 / 2;
    uint8_t* d = destination->Pixel(0, y);
    const uint8_t* s = source->Pixel(0, y);
    const int moved = std::max(w - std::abs(shift), 0);
    const size_t vacated = static_cast<size_t>(w - moved) * 4;
    if (shift >= 0) {
      std::memmove(d, s + vacated, static_cast<size_t>(moved) * 4);
      std::memset(d + static_cast<size_t>(moved) * 4, 0, vacated);
    } else {
      std::memset(d, 0, vacated);
      std::memmove(d + vacated, s, static_cast<size_t>(moved) * 4);
    }
  }
}

// The rows a band of the vertical wave gives up (-2 to 2) at phase p.
int Squeeze(int p) { return (RasterSine(2 * p) - 32) / 16; }

// Bands of equal squeeze are scaled as one, but no group runs past the
// middle phase it started below, or past the last phase.
void DrawBands(CBuffer* destination, const CBuffer* source, int phase) {
  const int h = destination->Height(), sh = source->Height();
  const int b = h / kBands;
  int y = 0;
  for (int band = 0; band < kBands && y < h;) {
    const int first = band, squeeze = Squeeze(phase);
    const int limit = phase < kMiddlePhase ? kMiddlePhase : kLastPhase;
    int n = 0;
    for (;;) {
      ++n;
      ++band;
      const bool last = phase == limit;
      phase = phase == kLastPhase ? 0 : phase + 1;
      if (last || band == kBands || Squeeze(phase) != squeeze) break;
    }
    const int rows = std::min(n * (b - squeeze), h - y);
    const int sy = first * b;
    const int sourceRows = std::min(n * b, sh - sy);
    if (rows > 0 && sourceRows > 0)
      ScaleBlit(destination, 0, y, destination->Width(), rows, source, 0, sy, source->Width(), sourceRows, 0);
    y += rows;
  }
}

bool Drawable(const CBuffer* source) {
  return source && !source->IsEmpty() && source->m_nBytesPerPixel == 4 && !g_SceneBufferView.IsEmpty() &&
         g_SceneBufferView.m_nBytesPerPixel == 4;
}

int ModeOfPhase() {
  CSceneState* state = SceneState();
  if (state->m_nRasterPhase == 1) {
    state->m_nRasterPhase = 2;
    return kRasterReset;
  }
  return state->m_nRasterPhase == 3 ? kRasterStop : kRasterRun;
}

void StepScene(const VirtualScreen* source, int advance, int (*wave)(const CBuffer*, int, int)) {
  const int mode = ModeOfPhase();
  CBuffer view;
  MakeScreenView(source ? source->m_pBits : nullptr, &view);
  if (wave(&view, mode, advance) == 1) SceneState()->m_nRasterPhase = 0;
}

}  // namespace

RasterWaveState& RasterWave() { return s_Wave; }

int32_t RasterSine(int k) { return SineTable()[static_cast<size_t>(std::clamp(k, 0, kTableSteps))]; }

int RasterWaveH(const CBuffer* source, int mode, int advance) {
  RasterWaveState& w = s_Wave;
  if (mode == kRasterReset) {
    w.nAmplitude = 0;
    w.nIndex = 0;
  } else if (mode == kRasterStop) {
    w.nAmplitude -= 4;
  }
  w.nAmplitude = std::clamp(w.nAmplitude, kLowestAmplitude, kHighestAmplitude);
  if (advance) {
    if (w.nAmplitude != kHighestAmplitude) w.nAmplitude += 2;
    w.nIndex = w.nIndex == kTableSteps - 1 ? 0 : w.nIndex + 1;
  }
  if (Drawable(source)) DrawShiftedRows(&g_SceneBufferView, source, w.nAmplitude, w.nIndex);
  // Without advancing a stopping wave rests at -2: it has died out as well.
  return mode == kRasterStop && w.nAmplitude <= 0 ? 1 : 0;
}

int RasterWaveV(const CBuffer* source, int mode, int advance) {
  RasterWaveState& w = s_Wave;
  if (mode == kRasterReset) {
    w.nAmplitude = 0;
    w.nIndex = 0;
  } else if (mode == kRasterStop) {
    w.nAmplitude = 0;
  } else {
    w.nAmplitude = std::clamp(w.nAmplitude, kLowestAmplitude, kHighestAmplitude);
  }
  if (w.nPhaseV > kLastPhase || w.nPhaseV < 0) w.nPhaseV = 0;
  if (Drawable(source)) DrawBands(&g_SceneBufferView, source, w.nPhaseV);
  if (advance) ++w.nPhaseV;
  return mode == kRasterStop ? 1 : 0;
}

void VsRasterWaveH(const VirtualScreen* source, int advance) { StepScene(source, advance, RasterWaveH); }

void VsRasterWaveV(const VirtualScreen* source, int advance) { StepScene(source, advance, RasterWaveV); }
