// A movie frame as the player works it: an MPEG-1 movie of 1024 x 600 at 30
// frames a second with MP2 sound (moving detail at a common bit rate),
// decoded, converted to the movie surface and uploaded to the picture, with
// a frame's worth of sound decoded too. items/s over 30 is the multiple of
// real time. Per frame, "allocs" counts every allocation made while frames
// are worked, FFmpeg's libraries' included, and "new" those of C++ code, ours.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <string>
#include <vector>

#include "platform/headless/headless_platform.h"
#include "platform/movie/movie_decoder.h"
#include "tools/moviewrite/movie_writer.h"

#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
#define QEL_COUNT_ALLOCATIONS 1
#endif

namespace {

std::atomic<bool> g_bCounting{false};
std::atomic<uint64_t> g_nAllocations{0};
std::atomic<uint64_t> g_nNews{0};  // of these, C++ allocations: our own code's

#ifdef QEL_COUNT_ALLOCATIONS
void Counted() {
  if (g_bCounting.load(std::memory_order_relaxed)) g_nAllocations.fetch_add(1, std::memory_order_relaxed);
}
#endif

}  // namespace

#ifdef QEL_COUNT_ALLOCATIONS
void* CountedNew(size_t n) {
  if (g_bCounting.load(std::memory_order_relaxed)) g_nNews.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(n == 0 ? 1 : n)) return p;
  throw std::bad_alloc();
}
// Every form that pairs with the plain delete, so that no block is freed by
// another allocator than the one that made it.
void* operator new(size_t n) { return CountedNew(n); }
void* operator new[](size_t n) { return CountedNew(n); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }
void operator delete[](void* p, size_t) noexcept { std::free(p); }

// Every allocation of the process passes here, FFmpeg's included.
extern "C" {
void* __libc_malloc(size_t);
void* __libc_calloc(size_t, size_t);
void* __libc_realloc(void*, size_t);
void* __libc_memalign(size_t, size_t);
void* malloc(size_t n) {
  Counted();
  return __libc_malloc(n);
}
void* calloc(size_t n, size_t m) {
  Counted();
  return __libc_calloc(n, m);
}
void* realloc(void* p, size_t n) {
  Counted();
  return __libc_realloc(p, n);
}
void* memalign(size_t a, size_t n) {
  Counted();
  return __libc_memalign(a, n);
}
void* aligned_alloc(size_t a, size_t n) {
  Counted();
  return __libc_memalign(a, n);
}
int posix_memalign(void** out, size_t a, size_t n) {
  Counted();
  void* p = __libc_memalign(a, n);
  if (p == nullptr) return 12;  // ENOMEM
  *out = p;
  return 0;
}
}
#endif

namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 600;
constexpr int kFps = 30;
constexpr int kFrames = 90;

// Soft diagonal bands that drift, with a grain that changes every frame.
void DrawFrame(int index, uint8_t* bgr0, int pitch) {
  uint32_t seed = 2463534242u + static_cast<uint32_t>(index) * 977u;
  for (int y = 0; y < kHeight; ++y) {
    uint8_t* row = bgr0 + static_cast<ptrdiff_t>(y) * pitch;
    for (int x = 0; x < kWidth; ++x) {
      seed ^= seed << 13;
      seed ^= seed >> 17;
      seed ^= seed << 5;
      const double band = std::sin((x + y + index * 6) * 0.02) * 0.5 + 0.5;
      const int grain = static_cast<int>(seed & 15);
      row[4 * x + 0] = static_cast<uint8_t>(40 + band * 150 + grain);
      row[4 * x + 1] = static_cast<uint8_t>(60 + (x * 120) / kWidth + grain);
      row[4 * x + 2] = static_cast<uint8_t>(30 + (y * 160) / kHeight + band * 40);
    }
  }
}

const std::string& MoviePath() {
  static const std::string path = [] {
    const std::string p = (std::filesystem::temp_directory_path() / "qel-bench-movie.mpg").string();
    moview::MovieRecipe recipe;
    recipe.width = kWidth;
    recipe.height = kHeight;
    recipe.fps = kFps;
    recipe.frames = kFrames;
    recipe.quality = 0;
    recipe.videoBitRate = 5000000;
    recipe.drawFrame = DrawFrame;
    recipe.makeSound = [](int64_t first, int16_t* samples, int count) {
      moview::FillTone(first, samples, count, 2, 44100, 440, 6000);
    };
    std::string error;
    if (!moview::WriteMovie(p, recipe, &error)) std::abort();
    return p;
  }();
  return path;
}

void MovieFrame(benchmark::State& state) {
  plat::HeadlessPlatform platform;
  plat::Set(&platform);
  plat::MovieDecoder movie;
  if (!movie.Open(MoviePath())) {
    state.SkipWithError("the movie does not open");
    plat::Set(nullptr);
    return;
  }
  std::vector<uint8_t> surface(static_cast<size_t>(kWidth) * kHeight * 4);
  std::vector<int16_t> sound(2 * 44100 / kFps);
  int frame = 0;
  int64_t frames = 0;
  g_nAllocations = g_nNews = 0;
  g_bCounting = true;
  for (auto _ : state) {
    if (frame == kFrames) {
      state.PauseTiming();
      g_bCounting = false;
      movie.Seek(0);
      frame = 0;
      g_bCounting = true;
      state.ResumeTiming();
    }
    const int64_t ms = int64_t{frame} * 1000 / kFps + 1;  // the frame's time, rounded, is due
    ++frame;
    if (movie.Advance(ms) != 1) continue;
    movie.ReadSound(sound.data(), sound.size() / 2);
    movie.Convert(surface.data(), kWidth * 4, kWidth, kHeight);
    platform.UploadRect(surface.data(), kWidth * 4, RECT{0, 0, kWidth, kHeight});
    ++frames;
  }
  g_bCounting = false;
  state.SetItemsProcessed(frames);
  state.counters["allocs"] =
      benchmark::Counter(static_cast<double>(g_nAllocations.load()), benchmark::Counter::kAvgIterations);
  state.counters["new"] = benchmark::Counter(static_cast<double>(g_nNews.load()), benchmark::Counter::kAvgIterations);
  plat::Set(nullptr);
}

BENCHMARK(MovieFrame)->Name("MovieFrame/1024x600")->Unit(benchmark::kMillisecond)->MinTime(3);

}  // namespace
