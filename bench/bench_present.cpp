// One whole frame through the real presentation on SDL's offscreen driver:
// the upload of the changed picture and the draw of the window, 1:1 and
// stretched. The frame tick is 33 ms; a frame should take a small part of it.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "platform/sdl/sdl_platform.h"

namespace {

LRESULT PassOn(HWND h, uint32_t m, WPARAM w, LPARAM l) { return plat::Get().DefWindowProc(h, m, w, l); }

void PresentFrame(benchmark::State& state, int width, int height, RECT dest) {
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
  uint32_t n = 0;
  plat::Message m;
  for (auto _ : state) {
    for (uint32_t& p : picture) p = ++n;  // a changed picture every frame
    platform.UploadRect(picture.data(), 1024 * 4, RECT{0, 0, 1024, 600});
    platform.PresentPicture(hwnd, dest);
    while (platform.PeekMessage(&m)) platform.DispatchMessage(m);  // the draw happens here
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * 1024 * 600 * 4);
  platform.DestroyWindow(hwnd);
  plat::Set(nullptr);
}

void BM_PresentOneToOne(benchmark::State& state) {
  PresentFrame(state, 1024, 600, RECT{0, 0, 1024, 600});
}
BENCHMARK(BM_PresentOneToOne)->Unit(benchmark::kMillisecond);

void BM_PresentStretched1920x1080(benchmark::State& state) {
  PresentFrame(state, 1920, 1080, RECT{38, 0, 38 + 1843, 1080});
}
BENCHMARK(BM_PresentStretched1920x1080)->Unit(benchmark::kMillisecond);

}  // namespace
