// Codes 65 to 67: every queued motion of slots 1 to 7 at once, at full
// opacity (65), fading in (66) or fading out (67).
#include "graphics/effects/frame_effects.h"
#include "graphics/effects/sprite_effect_steps.h"

namespace {

constexpr int32_t kMotionsIn = 66;
constexpr int32_t kMotionsOut = 67;

// Each queued sprite (p1 sprite, p2 and p3 from, p4 and p5 to) on its way.
void FxSlotMoveStep(int32_t duration, int32_t start, int32_t alpha) {
  DrawFrontSprites([&](int i, CSprite* s) {
    const EffectSlot* m = QueuedMotionOf(i);
    if (!m) return false;
    const int32_t x = m->p[1] + TimedFraction(start, m->p[3] - m->p[1], duration);
    const int32_t y = m->p[2] + TimedFraction(start, m->p[4] - m->p[2], duration);
    DrawFrontSpriteAt(s, x, y, alpha);
    return true;
  });
}

}  // namespace

// p1 the duration, p2 the start time.
int RunMotionEffect(int32_t code, EffectSlot& slot) {
  const int32_t duration = slot.p[0], start = slot.p[1];
  if (!EffectEndsNow(duration)) {
    const int32_t a = TimedFraction(start, 255, duration);
    const int32_t alpha = code == kMotionsOut ? FallingAlpha(start, duration) : code == kMotionsIn ? a : 255;
    g_nSpriteEffectStep = alpha;
    if (code == kMotionsOut ? alpha > 0 : a < 255) {
      FxSlotMoveStep(duration, start, alpha);
      return 1;
    }
  }
  return FxSlotFinish();
}
