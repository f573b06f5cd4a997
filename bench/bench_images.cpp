// Decoding a full-screen 32-bit ".abm" (the picture zlib's inflate is
// measured on, so the two compare), and loading it Huffman-packed as ".dat"
// through LoadGraphic as a background change does. Both count the picture's
// 1024 x 600 x 4 bytes, so they read as ratios to Memcpy.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "bench/bench_game_folder.h"
#include "bench/bench_picture.h"
#include "graphics/image/image_buffer.h"
#include "graphics/image/image_file.h"
#include "graphics/image/image_load.h"
#include "graphics/scene/sprite.h"
#include "platform/headless/headless_platform.h"
#include "platform/platform.h"
#include "tools/imgwrite/image_writer.h"

namespace {

constexpr int kW = 1024;
constexpr int kH = 600;
constexpr int64_t kBytes = int64_t{kW} * kH * 4;

// Encoded once on first use and shared by both benchmarks, so encoding never falls inside the
// timing.
const imgw::Bytes& Abm32() {
  static const imgw::Bytes file = imgw::WriteAbm32(imgw::Picture{kW, kH, BenchPicture()});
  return file;
}

void BM_DecodeAbm32(benchmark::State& state) {
  const imgw::Bytes& file = Abm32();
  ImageHeader h{};
  // The header's nOffBits says where the coded pixels start; the decoder reads only from there.
  if (!ReadImageHeader(file.data(), file.size(), &h)) {
    state.SkipWithError("no picture");
    return;
  }
  std::vector<uint8_t> out(static_cast<size_t>(kBytes));
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        DecodeChannelRle(file.data() + h.nOffBits, file.size() - h.nOffBits, out.data(), size_t(kW) * kH));
    benchmark::ClobberMemory();
  }
  // Compared after the loop, so the check is not timed; any difference marks the run as failed.
  if (out != BenchPicture()) state.SkipWithError("the decoder gave other bytes");
  state.SetBytesProcessed(state.iterations() * kBytes);
  // The encoded file's size as a percentage of the raw picture, e.g. 614,400 bytes reads as 25.
  state.counters["coded%"] = 100.0 * double(file.size()) / double(kBytes);
}
BENCHMARK(BM_DecodeAbm32)->Unit(benchmark::kMillisecond);

void BM_LoadGraphicDat(benchmark::State& state) {
  plat::HeadlessPlatform platform;
  plat::Set(&platform);
  BenchGameFolder folder;
  // The global work buffer is allocated for each run, then freed and reset to null on both paths
  // below.
  g_pImageBuf = static_cast<uint8_t*>(std::calloc(1, kImageBufSize));
  if (!folder.Ok() || !g_pImageBuf) {
    state.SkipWithError("no game folder or work buffer");
  } else {
    const imgw::Bytes packed = imgw::PackDat(Abm32());
    folder.Write("GRP/bg01.dat", std::string(packed.begin(), packed.end()));
    CSprite record{};
    for (auto _ : state) {
      LoadGraphic(&record, "bg01", 0, nullptr, 0, 0);
      benchmark::ClobberMemory();
    }
    // A message box raised by the headless platform, or a format other than 32 bits, counts as a
    // refusal.
    if (!platform.Boxes().empty() || record.m_nFormat != 32) state.SkipWithError("the picture was refused");
    state.SetBytesProcessed(state.iterations() * kBytes);
    state.counters["packed%"] = 100.0 * double(packed.size()) / double(kBytes);
    FreeSpritePictures(&record);
  }
  std::free(g_pImageBuf);
  g_pImageBuf = nullptr;
  plat::Set(nullptr);
}
BENCHMARK(BM_LoadGraphicDat)->Unit(benchmark::kMillisecond);

}  // namespace
