// The blits over whole 1024 x 600 pictures, each counted by the destination
// bytes it touches, beside a memcpy of one picture: every figure reads as a
// ratio to the memory's own speed.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "bench/bench_random_picture.h"
#include "graphics/picture/blit.h"

namespace {

using namespace bench_pictures;

struct Pictures {
  Picture dst{1}, src{2}, under{3};
};

Pictures& Shared() {
  static Pictures p;
  return p;
}

using BlitFn = std::function<void(Pictures&)>;

void Register(const std::string& name, bool hasMmxPath, BlitFn fn) {
  for (int mmx = 0; mmx <= (hasMmxPath ? 1 : 0); ++mmx) {
    benchmark::RegisterBenchmark((name + (mmx ? "/mmx" : "/plain")).c_str(), [fn, mmx](benchmark::State& state) {
      Pictures& p = Shared();
      p.dst.mmx = mmx;
      for (auto _ : state) {
        fn(p);
        benchmark::ClobberMemory();
      }
      state.SetBytesProcessed(state.iterations() * kBytes);
    });
  }
}

// Memcpy again, each iteration from the next of as many pictures as the
// ComposeScene/16 benchmark has sprites: the copy streams from memory, as the
// sprites of a composition do, where Memcpy's source stays in the cache.
constexpr int kStreamSources = 16;

void BM_MemcpyStream(benchmark::State& state) {
  std::vector<std::vector<uint8_t>> sources;
  for (int i = 0; i < kStreamSources; ++i) sources.emplace_back(kBytes, static_cast<uint8_t>(i));
  std::vector<uint8_t> destination(kBytes);
  size_t next = 0;
  for (auto _ : state) {
    std::memcpy(destination.data(), sources[next].data(), kBytes);
    next = (next + 1) % sources.size();
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * kBytes);
}
BENCHMARK(BM_MemcpyStream)->Name("Memcpy/stream");

const bool kRegistered = [] {
  Register("Memcpy", false, [](Pictures& p) { std::memcpy(p.dst.buffer.m_pBits, p.src.buffer.m_pBits, kBytes); });
  Register("CopyBufferRect", false,
           [](Pictures& p) { CopyBufferRect(&p.dst.buffer, 0, 0, kW, kH, &p.src.buffer, 0, 0); });
  Register("FillRectBuf", false, [](Pictures& p) { FillRectBuf(&p.dst.buffer, 0, 0, kW, kH, 0x00204060); });
  Register("AlphaBlit", true, [](Pictures& p) { AlphaBlit(&p.dst.buffer, 0, 0, kW, kH, &p.src.buffer, 0, 0); });
  Register("BlendBlit", true,
           [](Pictures& p) { BlendBlit(&p.dst.buffer, 0, 0, kW, kH, &p.src.buffer, 0, 0, 128); });
  Register("AlphaBlitOpacity", true,
           [](Pictures& p) { AlphaBlitOpacity(&p.dst.buffer, 0, 0, kW, kH, &p.src.buffer, 0, 0, 200); });
  Register("BltAlphaMix", true, [](Pictures& p) {
    BltAlphaMix(&p.dst.buffer, 0, 0, kW, kH, &p.src.buffer, 0, 0, &p.under.buffer, 0, 0);
  });
  Register("BltTintCopy", false,
           [](Pictures& p) { BltTintCopy(&p.dst.buffer, 0, 0, kW, kH, &p.src.buffer, 0, 0, 0x000000FF, 128); });
  Register("BltTintAlpha", false,
           [](Pictures& p) { BltTintAlpha(&p.dst.buffer, 0, 0, kW, kH, &p.src.buffer, 0, 0, 0x000000FF, 128); });
  Register("BlendByTable", false, [](Pictures& p) {
    static const std::vector<uint8_t> table = [] {
      std::vector<uint8_t> t(65536);
      for (int a = 0; a < 256; ++a)
        for (int b = 0; b < 256; ++b) t[a * 256 + b] = static_cast<uint8_t>((a + b) / 2);
      return t;
    }();
    BlendByTable(p.src.buffer.m_pBits, p.under.buffer.m_pBits, p.dst.buffer.m_pBits, table.data(), kW * 4, kH, 0, 0,
                 0);
  });
  return true;
}();

}  // namespace
