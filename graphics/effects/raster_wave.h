// The raster wave of the scene: one step a tick from a screen into the scene
// view g_SceneBufferView, either rows displaced sideways by a sine table
// (horizontal) or bands of rows squeezed and stretched (vertical).
#pragma once
#include <cstdint>

#include "graphics/screen/virtual_screen.h"

// Kept between steps for the whole run and shared by both waves.
struct RasterWaveState {
  int32_t nAmplitude = 0;  // -2 to 64; the horizontal wave's reach is a quarter of it in pixels
  int nIndex = 0;          // 0 to 63, the table entry of the top row
  int nPhaseV = 0;         // 0 to 32, the vertical wave's phase of the top band
};
RasterWaveState& RasterWave();

enum : int {
  kRasterReset = 0,  // starting: amplitude and index from 0
  kRasterRun = 1,
  kRasterStop = 2,  // dying down
};

// T[k] = 32 + 32 sin(2 pi k / 64) rounded, k = 0 to 64.
int32_t RasterSine(int k);

// A mode of the three above; `advance` moves the wave on after the picture.
// 1 once the stopping wave has died out, else 0.
int RasterWaveH(const CBuffer* source, int mode, int advance);
int RasterWaveV(const CBuffer* source, int mode, int advance);

// The step by the scene's raster phase: 1 (just started) resets and moves it
// to 2, 3 stops; the phase becomes 0 when the wave has died out.
void VsRasterWaveH(const VirtualScreen* source, int advance);
void VsRasterWaveV(const VirtualScreen* source, int advance);
