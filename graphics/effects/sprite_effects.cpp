// Codes 39 to 70 by family; the queued motions that reach slot 0 run as the
// codes that start them.
#include "graphics/effects/sprite_effects.h"

#include "graphics/effects/sprite_effect_steps.h"

namespace {

// Code 63 lies outside the zoom range and is dispatched with the shakes.
enum : int32_t {
  kFirstSlide = 39,
  kLastFade = 47,
  kFirstShake = 48,
  kLastQuake = 53,
  kFirstZoom = 54,
  kRowShift = 62,
  kQuakeStretch = 63,
  kRotate = 64,
  kFirstMotionRun = 65,
  kFirstQueuedMotion = 68,
  kLastQueuedMotion = 70,
};

}  // namespace

int RunSpriteEffect(int32_t code, CBuffer* front, CBuffer* base) {
  EffectSlot& slot = g_EffectQueue[0];
  // The ranges are tested in this order. A code that is not a sprite effect falls through to -1.
  if (code >= kFirstSlide && code <= kLastFade) return RunSlideEffect(code, slot);
  if ((code >= kFirstShake && code <= kLastQuake) || code == kQuakeStretch) return RunShakeEffect(code, slot, base);
  if (code >= kFirstZoom && code <= kRowShift) return RunZoomEffect(code, slot, front, base);
  if (code == kRotate) return RunRotateEffect(slot, front);
  if (code >= kFirstMotionRun && code <= kLastQueuedMotion) {
    // The queued motions run as the codes three below them, so 68 runs as 65, 69 as 66 and 70 as
    // 67.
    const int32_t run = code >= kFirstQueuedMotion ? code - (kFirstQueuedMotion - kFirstMotionRun) : code;
    return RunMotionEffect(run, slot);
  }
  return -1;
}
