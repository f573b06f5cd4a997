// One frame of each wipe and dissolve kernel over 1024 x 600 screens, counted
// as one picture's bytes, so each reads as a ratio to the Memcpy row.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "bench/bench_random_picture.h"
#include "graphics/picture/buffer.h"
#include "graphics/effects/wipe_kernels.h"

namespace {

using namespace bench_pictures;
using Screen = Picture;

// The mask value is x/4 + y/3, wrapped to a byte: x 100, y 30 gives 35, and x 1020, y 597 gives
// 255 + 199 = 454, stored as 198.
struct Screens {
  Screen front{1}, oldPicture{2}, newPicture{3};
  std::vector<uint8_t> mask = [] {
    std::vector<uint8_t> m(size_t{kW} * kH);
    for (size_t i = 0; i < m.size(); ++i) m[i] = static_cast<uint8_t>(i % kW / 4 + i / kW / 3);
    return m;
  }();
};

// Built on first use and shared by every benchmark in the file, so the pictures are made once, and
// each run starts from whatever the previous one left in the front screen.
Screens& Shared() {
  static Screens s;
  return s;
}

using Frame = std::function<void(Screens&)>;

void Register(const std::string& name, bool hasMmxPath, Frame frame) {
  // A kernel with an MMX path gets two benchmarks, /plain with mmx 0 and /mmx with mmx 1; any
  // other kernel gets one, with no suffix.
  for (int mmx = 0; mmx <= (hasMmxPath ? 1 : 0); ++mmx) {
    const std::string full = "Transition/" + name + (hasMmxPath ? (mmx ? "/mmx" : "/plain") : "");
    benchmark::RegisterBenchmark(full.c_str(), [frame, mmx](benchmark::State& state) {
      Screens& s = Shared();
      // The switch is set on the shared front screen before timing, so each registered variant
      // sets its own path.
      s.front.mmx = mmx;
      for (auto _ : state) {
        frame(s);
        benchmark::ClobberMemory();
      }
      state.SetBytesProcessed(state.iterations() * kBytes);
    });
  }
}

CBuffer* F(Screens& s) { return &s.front.buffer; }
CBuffer* C(Screens& s) { return &s.oldPicture.buffer; }
CBuffer* B(Screens& s) { return &s.newPicture.buffer; }

// Evaluated during static initialisation, so every benchmark is registered before the benchmark
// main runs; the flag's value is never read.
const bool kRegistered = [] {
  Register("IrisWipe", false, [](Screens& s) { IrisWipe(295, F(s), C(s), B(s)); });
  Register("DotsWipe", false, [](Screens& s) { DotsWipe(F(s), C(s), 0.3f); });
  Register("QuadWipe", false, [](Screens& s) { QuadWipe(F(s), B(s), C(s), 0.4f); });
  Register("ClockWipe", false, [](Screens& s) { ClockWipe(F(s), B(s), C(s), 0.6f); });
  Register("AlphaFade", true, [](Screens& s) { AlphaFade(F(s), C(s), B(s), 0.5f); });
  Register("SplitWipeV", true, [](Screens& s) { SplitWipeV(F(s), B(s), C(s), 0.3f); });
  Register("SplitWipeH", true, [](Screens& s) { SplitWipeH(F(s), B(s), C(s), 0.7f); });
  Register("RuleDissolve", true,
           [](Screens& s) { RuleDissolve(F(s), C(s), B(s), s.mask.data(), kW, kH, 0.5f); });
  Register("BlockDissolve", false, [](Screens& s) { BlockDissolve(F(s), B(s), C(s), 0.45f); });
  return true;
}();

}  // namespace
