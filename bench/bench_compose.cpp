// One whole composition of the scene with N normal sprites of 512 x 600,
// 32-bit with varied alpha, on the blend path the program takes ("MMX").
// Bytes are every pixel the composition writes (the two fills, each sprite,
// the carry of the base into the scene) x 4, so the figure reads against
// the Memcpy row of the same run.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include "app/app_base.h"
#include "graphics/scene/scene_compose.h"
#include "graphics/scene/sprite.h"
#include "graphics/screen/virtual_screen.h"
#include "platform/headless/headless_platform.h"

namespace {

constexpr int kSpriteW = 512;
constexpr int kSpriteH = 600;
constexpr int64_t kScreenPixels = int64_t{kVsWidth} * kVsHeight;

struct Scene {
  explicit Scene(int count) : sprites(count + 1), pointers(count + 1) {
    std::mt19937 rng(count);
    for (int i = 0; i <= count; ++i) {
      pointers[i] = &sprites[i];
      if (i == 0) continue;  // no background: the fill colour under the sprites
      CSprite& s = sprites[i];
      std::strcpy(s.m_szName, "bench");
      s.m_nX = static_cast<int16_t>((i % 2) * kSpriteW);
      s.m_nWidth = kSpriteW;
      s.m_nHeight = kSpriteH;
      s.m_nFormat = 32;
      s.m_nPixelBytes = size_t{4} * kSpriteW * kSpriteH;
      s.m_pPixels = static_cast<uint8_t*>(std::malloc(s.m_nPixelBytes));
      for (size_t b = 0; b < s.m_nPixelBytes; ++b) s.m_pPixels[b] = static_cast<uint8_t>(rng());
    }
  }
  ~Scene() {
    for (CSprite& s : sprites) FreeSpritePictures(&s);
  }
  std::vector<CSprite> sprites;
  std::vector<CSprite*> pointers;
};

void BM_ComposeScene(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  plat::HeadlessPlatform platform;
  plat::Set(&platform);
  VsCreateAll(nullptr);
  const int mmx = g_App.m_bUseMmx;
  g_App.m_bUseMmx = 1;
  Scene scene(count);
  g_ppSprite = scene.pointers.data();
  g_nSpriteCount = count + 1;
  for (auto _ : state) {
    ComposeScene(1);
    benchmark::ClobberMemory();
  }
  const int64_t pixels = 2 * kScreenPixels + (count > 0 ? count * int64_t{kSpriteW} * kSpriteH + kScreenPixels : 0);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * pixels * 4);
  g_ppSprite = nullptr;
  g_nSpriteCount = 0;
  g_App.m_bUseMmx = mmx;
  VsReleaseAll();
  plat::Set(nullptr);
}
BENCHMARK(BM_ComposeScene)->Name("ComposeScene")->Arg(0)->Arg(4)->Arg(16)->Arg(32)->Unit(benchmark::kMillisecond);

}  // namespace
