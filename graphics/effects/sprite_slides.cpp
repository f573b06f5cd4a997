// Codes 39 to 47: the slides by a distance, the moves, and the fades in and
// out of one sprite (the doubled ones converge or part while they fade).
#include "graphics/effects/frame_effects.h"
#include "graphics/effects/sprite_effect_steps.h"

namespace {

enum : int32_t {
  kSlideRight = 39,
  kSlideLeft = 40,
  kSlideDown = 41,
  kSlideUp = 42,
  kMove = 43,
  kMoveAndHide = 45,
  kDoubleIn = 46,
  kDoubleOut = 47,
};

// Where a slide of `d` puts the sprite.
void SlidePosition(int32_t code, const EffectSlot& slot, int32_t d, int32_t* x, int32_t* y) {
  *x = slot.p[1];
  *y = slot.p[2];
  if (code == kSlideRight) *x += d;
  if (code == kSlideLeft) *x -= d;
  if (code == kSlideDown) *y += d;
  if (code == kSlideUp) *y -= d;
}

// p1 sprite, p2 and p3 the start, p4 the distance, p5 the duration, p6 the
// start time. A negative distance ends at once, as a duration of 0 does.
int RunSlide(int32_t code, const EffectSlot& slot) {
  const int32_t sprite = slot.p[0], distance = slot.p[3], duration = slot.p[4], start = slot.p[5];
  int32_t x = 0, y = 0;
  if (distance >= 0 && !EffectEndsNow(duration)) {
    const uint32_t d = EffectProgress(start, duration, static_cast<uint32_t>(distance));
    if (d < static_cast<uint32_t>(distance)) {
      SlidePosition(code, slot, static_cast<int32_t>(d), &x, &y);
      DrawFrontSprites([&](int i, CSprite* s) {
        if (i != sprite) return false;
        DrawFrontSpriteAt(s, x, y, 255);
        return true;
      });
      return 1;
    }
  }
  SlidePosition(code, slot, distance, &x, &y);
  ComposeNormalSprites(sprite, x, y);
  // Only the axis of the slide is stored.
  if (CSprite* s = SceneSprite(sprite)) {
    if (code == kSlideRight || code == kSlideLeft) s->m_nX = static_cast<int16_t>(x);
    else s->m_nY = static_cast<int16_t>(y);
  }
  return FinishSpriteEffect();
}

// p1 sprite, p2 and p3 the start, p4 and p5 the change (46, 47: p4 the
// copies' offset), p6 the duration, p7 the start time.
int RunMoveOrFade(int32_t code, const EffectSlot& slot) {
  const int32_t sprite = slot.p[0], x = slot.p[1], y = slot.p[2], dx = slot.p[3], dy = slot.p[4];
  const int32_t duration = slot.p[5], start = slot.p[6];
  const bool doubled = code == kDoubleIn || code == kDoubleOut;
  const bool hides = code == kMoveAndHide || code == kDoubleOut;
  if (!EffectEndsNow(duration)) {
    // 44 fades in by the progress; 45 and 47 fade out.
    const int32_t alpha = hides ? FallingAlpha(start, duration) : TimedFraction(start, 255, duration);
    g_nSpriteEffectStep = alpha;
    if (hides ? alpha > 0 : alpha < 255) {
      if (doubled) {
        const int32_t parted = TimedFraction(start, dx, duration);
        FxDoubleSpriteStep(sprite, x, y, code == kDoubleIn ? dx - parted : parted);
      } else {
        FxMoveSpriteStep(sprite, x, y, dx, dy, code == kMove ? 255 : alpha, start, duration);
      }
      return 1;
    }
  }
  if (hides) HideEffectSprite(sprite);
  if (doubled) FxMoveSprite(sprite, x, y, 0, 0);
  else FxMoveSprite(sprite, x, y, dx, dy);
  return FinishSpriteEffect();
}

}  // namespace

int RunSlideEffect(int32_t code, EffectSlot& slot) {
  return code <= kSlideUp ? RunSlide(code, slot) : RunMoveOrFade(code, slot);
}
