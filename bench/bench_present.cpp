// One whole frame through the real presentation on SDL's offscreen driver:
// the upload of the changed picture and the draw of the window, 1:1 and
// stretched, and a frame of a snowy reading page's small changes. The frame
// tick is 33 ms; a frame should take a small part of it.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <numeric>
#include <vector>

#include "platform/sdl/sdl_platform.h"

namespace {

LRESULT PassOn(HWND h, uint32_t m, WPARAM w, LPARAM l) { return plat::Get().DefWindowProc(h, m, w, l); }

// Every frame the `changes` get new pixels, are uploaded one by one and shown.
void PresentFrame(benchmark::State& state, int width, int height, RECT dest,
                  const std::vector<RECT>& changes) {
  setenv("SDL_VIDEODRIVER", "offscreen", 1);  // before SDL starts
  plat::SdlPlatform platform;
  if (!platform.VideoReady()) {
    state.SkipWithError("no SDL video");
    return;
  }
  plat::Set(&platform);
  plat::WindowDesc d;
  d.className = "QEL";
  d.style = WS_POPUP;
  d.width = width;
  d.height = height;
  d.proc = PassOn;
  HWND hwnd = platform.CreateWindow(d);
  platform.ShowWindow(hwnd, SW_SHOW);
  std::vector<uint32_t> picture(1024 * 600);
  platform.UploadRect(picture.data(), 1024 * 4, RECT{0, 0, 1024, 600});
  int64_t bytes = 0;
  for (const RECT& r : changes) bytes += int64_t{r.right - r.left} * (r.bottom - r.top) * 4;
  uint32_t n = 0;
  plat::Message m;
  for (auto _ : state) {
    for (const RECT& r : changes) {
      for (int y = r.top; y < r.bottom; ++y, n += r.right - r.left)
        std::iota(&picture[y * 1024 + r.left], &picture[y * 1024 + r.right], n);
      platform.UploadRect(&picture[r.top * 1024 + r.left], 1024 * 4, r);
    }
    platform.PresentPicture(hwnd, dest);
    while (platform.PeekMessage(&m)) platform.DispatchMessage(m);  // the draw happens here
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * bytes);
  platform.DestroyWindow(hwnd);
  plat::Set(nullptr);
}

void BM_PresentOneToOne(benchmark::State& state) {
  PresentFrame(state, 1024, 600, RECT{0, 0, 1024, 600}, {RECT{0, 0, 1024, 600}});
}
BENCHMARK(BM_PresentOneToOne)->Unit(benchmark::kMillisecond);

void BM_PresentStretched1920x1080(benchmark::State& state) {
  PresentFrame(state, 1920, 1080, RECT{38, 0, 38 + 1843, 1080}, {RECT{0, 0, 1024, 600}});
}
BENCHMARK(BM_PresentStretched1920x1080)->Unit(benchmark::kMillisecond);

// 64 flakes of 16 to 24 pixels, each at its old and its new place, spread
// over the picture; a 96 x 96 lamp; the prompt icon: 130 rectangles.
std::vector<RECT> SnowFrame() {
  std::vector<RECT> changes;
  for (int i = 0; i < 64; ++i) {
    const int size = 16 + i % 9;
    const int x = (i * 157) % (1024 - 26), y = (i * 89) % (600 - 28);
    changes.push_back(RECT{x, y, x + size, y + size});
    changes.push_back(RECT{x + 1, y + 3, x + 1 + size, y + 3 + size});
  }
  changes.push_back(RECT{840, 200, 936, 296});
  changes.push_back(RECT{960, 560, 984, 584});
  return changes;
}

void BM_PresentSnowFrame(benchmark::State& state) {
  PresentFrame(state, 1024, 600, RECT{0, 0, 1024, 600}, SnowFrame());
}
BENCHMARK(BM_PresentSnowFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
