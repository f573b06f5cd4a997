// The two-halves transition kernels and the raster waves, one 1024 x 600
// frame an iteration counted by the bytes of the picture it makes, beside
// the Memcpy row of the blit benchmarks.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <string>

#include "bench/bench_random_picture.h"
#include "graphics/effects/halves_kernels.h"
#include "graphics/effects/raster_wave.h"

namespace {

using namespace bench_pictures;

struct Pictures {
  Picture dst{11}, src{12};
};

Pictures& Shared() {
  static Pictures p;
  return p;
}

using Kernel = void (*)(CBuffer*, const CBuffer*, float);

// A middle progress: the widest blur and mosaic a frame of each half sees.
void RunKernel(benchmark::State& state, Kernel kernel) {
  Pictures& p = Shared();
  for (auto _ : state) {
    kernel(&p.dst.buffer, &p.src.buffer, 153.0f / 256);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * kBytes);
  ResetSineWavePhase();
}

// The waves draw into the scene view: pointed at the bench's picture while
// they run, put back afterwards.
void RunWave(benchmark::State& state, int (*wave)(const CBuffer*, int, int)) {
  Pictures& p = Shared();
  uint8_t* const bits = g_SceneBufferView.m_pBits;
  const int w = g_SceneBufferView.Width(), h = g_SceneBufferView.Height();
  SetupBufferHeader(&g_SceneBufferView, kW, kH, 32, p.dst.buffer.m_pBits);
  RasterWave() = RasterWaveState{64, 0, 0};
  for (auto _ : state) {
    wave(&p.src.buffer, kRasterRun, 1);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * kBytes);
  RasterWave() = RasterWaveState{};
  SetupBufferHeader(&g_SceneBufferView, w, h, 32, bits);
}

const bool kRegistered = [] {
  const struct {
    const char* name;
    Kernel kernel;
  } kernels[] = {{"MosaicFx", MosaicFx},   {"HBlurFx", HBlurFx},       {"SineWaveFx", SineWaveFx},
                 {"CollapseV", CollapseV}, {"CollapseH", CollapseH},   {"NoiseSmear", NoiseSmear},
                 {"NoiseSmear2", NoiseSmear2}};
  for (const auto& k : kernels)
    benchmark::RegisterBenchmark((std::string("Transition/") + k.name).c_str(), RunKernel, k.kernel);
  benchmark::RegisterBenchmark("Transition/RasterWaveH", RunWave, RasterWaveH);
  benchmark::RegisterBenchmark("Transition/RasterWaveV", RunWave, RasterWaveV);
  return true;
}();

}  // namespace
