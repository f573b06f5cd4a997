// One tick of a sprite effect in mid-run over a full-screen 24-bit
// background and a 512 x 400 32-bit sprite, on the blend path the program
// takes ("MMX"). Bytes are one 1024 x 600 frame, so each figure reads against
// the Memcpy row of the same run.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <random>

#include "app/app_base.h"
#include "graphics/effects/effect_queue.h"
#include "graphics/effects/frame_effects.h"
#include "graphics/scene/sprite.h"
#include "graphics/effects/sprite_effect_steps.h"
#include "graphics/screen/virtual_screen.h"
#include "platform/headless/headless_platform.h"

namespace {

constexpr uint32_t kStart = 1000;

void MakePicture(CSprite* s, const char* name, int x, int y, int w, int h, int format, uint32_t seed) {
  std::strcpy(s->m_szName, name);
  s->m_nX = static_cast<int16_t>(x);
  s->m_nY = static_cast<int16_t>(y);
  s->m_nWidth = static_cast<int16_t>(w);
  s->m_nHeight = static_cast<int16_t>(h);
  s->m_nFormat = static_cast<int8_t>(format);
  s->m_nPixelBytes = size_t{4} * w * h;
  s->m_pPixels = static_cast<uint8_t*>(std::malloc(s->m_nPixelBytes));
  std::mt19937 rng(seed);
  for (size_t b = 0; b < s->m_nPixelBytes; ++b) s->m_pPixels[b] = static_cast<uint8_t>(rng());
}

// code, p1 .. p7 with the start time where the effect takes one; `step` the
// shared counter each tick starts from.
void BM_SpriteEffect(benchmark::State& state, EffectSlot slot, int32_t step) {
  plat::HeadlessPlatform platform;
  plat::Set(&platform);
  VsCreateAll(nullptr);
  const int mmx = g_App.m_bUseMmx;
  g_App.m_bUseMmx = 1;
  CSprite sprites[2] = {};
  CSprite* pointers[2] = {&sprites[0], &sprites[1]};
  MakePicture(&sprites[0], "bg", 0, 0, kVsWidth, kVsHeight, 24, 1);
  MakePicture(&sprites[1], "chara", 256, 100, 512, 400, 32, 2);
  g_ppSprite = pointers;
  g_nSpriteCount = 2;
  platform.SetNow(kStart + 500);
  for (auto _ : state) {
    g_EffectQueue[0] = slot;
    g_nSpriteEffectStep = step;
    RunFrameEffects();
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kVsWidth * kVsHeight * 4);
  ClearEffectQueue();
  g_nSpriteEffectStep = 0;
  g_ppSprite = nullptr;
  g_nSpriteCount = 0;
  for (CSprite& s : sprites) FreeSpritePictures(&s);
  g_App.m_bUseMmx = mmx;
  VsReleaseAll();
  plat::Set(nullptr);
}

constexpr int32_t kT = static_cast<int32_t>(kStart);
BENCHMARK_CAPTURE(BM_SpriteEffect, slide, EffectSlot{39, {1, 100, 100, 300, 1000, kT}, {}}, 0)
    ->Name("SpriteEffect/slide");
BENCHMARK_CAPTURE(BM_SpriteEffect, fade, EffectSlot{44, {1, 256, 100, 100, 0, 1000, kT}, {}}, 0)
    ->Name("SpriteEffect/fade");
BENCHMARK_CAPTURE(BM_SpriteEffect, shake, EffectSlot{48, {-1}, {}}, 1)->Name("SpriteEffect/shake");
BENCHMARK_CAPTURE(BM_SpriteEffect, zoomfold, EffectSlot{54, {-1}, {}}, 4)->Name("SpriteEffect/zoom-fold");
BENCHMARK_CAPTURE(BM_SpriteEffect, rotate, EffectSlot{64, {1, 256, 200, 1000, kT, 1}, {}}, 0)
    ->Name("SpriteEffect/rotate");
BENCHMARK_CAPTURE(BM_SpriteEffect, rowshift, EffectSlot{62, {}, {}}, 4)->Name("SpriteEffect/row-shift");

}  // namespace
