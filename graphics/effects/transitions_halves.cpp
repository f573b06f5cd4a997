// Codes 29, 30 and 32 to 36: the old picture goes into the effect over the
// first half of the duration and the new one comes out of it over the
// second, so they are over at half the duration.
#include "graphics/picture/buffer.h"
#include "graphics/effects/effect_queue.h"
#include "graphics/effects/frame_effects.h"
#include "graphics/effects/halves_kernels.h"
#include "graphics/scene/sprite_draw.h"
#include "graphics/effects/transition_families.h"
#include "graphics/screen/virtual_screen.h"

namespace {

enum : int32_t {
  kMosaic = 29,
  kBlur = 30,
  kSineWave = 32,
  kCollapseV = 33,
  kCollapseH = 34,
  kNoiseSmear = 35,
  kNoiseSmear2 = 36,
};

// The progress runs to kEnd in twice the steps of the other transitions.
constexpr uint32_t kHalf = 256;
constexpr uint32_t kEnd = 512;

using Kernel = void (*)(CBuffer*, const CBuffer*, float);

Kernel KernelOf(int32_t code) {
  switch (code) {
    case kMosaic: return MosaicFx;
    case kBlur: return HBlurFx;
    case kSineWave: return SineWaveFx;
    case kCollapseV: return CollapseV;
    case kCollapseH: return CollapseH;
    case kNoiseSmear: return NoiseSmear;
    case kNoiseSmear2: return NoiseSmear2;
    default: return nullptr;
  }
}

}  // namespace

int RunHalvesTransition(int32_t code, CBuffer* front, CBuffer* oldPicture, CBuffer* newPicture) {
  const Kernel kernel = KernelOf(code);
  if (!kernel) return -1;
  const EffectSlot& slot = g_EffectQueue[0];
  const int32_t duration = slot.p[4], start = slot.p[5];
  const uint32_t t2 = EffectEndsNow(duration) ? kEnd : 2 * EffectProgress(start, duration, kEnd);
  if (t2 >= kEnd) {
    if (code == kSineWave) ResetSineWavePhase();
    return FinishTransition(front, oldPicture, newPicture);
  }
  if (t2 < kHalf) {
    kernel(front, oldPicture, static_cast<float>(t2) / 256.0f);
  } else {
    kernel(front, newPicture, static_cast<float>(kEnd - t2) / 256.0f);
  }
  DrawOverlays(g_pVsFront, 1);
  return 1;
}
