// One frame of the zoom transitions and of the sprite rotation over whole
// 1024 x 600 pictures, counted by the destination bytes, to be read against
// the Memcpy row.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <functional>
#include <random>
#include <string>

#include "bench/bench_random_picture.h"
#include "graphics/picture/buffer.h"
#include "graphics/picture/scale_kernels.h"
#include "graphics/effects/zoom_kernels.h"

namespace {

using namespace bench_pictures;

struct Pictures {
  Picture dst{1}, src{2};
};

Pictures& Shared() {
  static Pictures p;
  return p;
}

void Register(const std::string& name, std::function<void(CBuffer*, const CBuffer*)> fn) {
  benchmark::RegisterBenchmark(name.c_str(), [fn](benchmark::State& state) {
    Pictures& p = Shared();
    for (auto _ : state) {
      fn(&p.dst.buffer, &p.src.buffer);
      benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * kBytes);
  });
}

// Mid-way frames (t = 102 of 255): the zoom factor 255 / 154, the turn 144 degrees.
constexpr float kZoom = 255.0f / 154.0f;
constexpr float kAngle = 144.0f;

const bool kRegistered = [] {
  Register("Transition/ZoomCenter", [](CBuffer* d, const CBuffer* s) { ZoomCenter(s, d, kZoom, nullptr, 1); });
  Register("Transition/ZoomRotateCenter", [](CBuffer* d, const CBuffer* s) { ZoomRotateCenter(d, s, kZoom, kAngle); });
  Register("Transition/ScaleBlit",
           [](CBuffer* d, const CBuffer* s) { ScaleBlit(d, 0, 0, kW, kH, s, 101, 59, 823, 482, 0); });
  Register("SpriteEffect/RotateBlit",
           [](CBuffer* d, const CBuffer* s) { RotateBlit(d, 0, 0, s, kW, kH, kW / 2, kH / 2, 30.0f, 1); });
  return true;
}();

}  // namespace
