// Code 64: one sprite turns half a circle about a point of its image within
// its own rectangle, then leaves the scene.
#include <algorithm>

#include "graphics/effects/frame_effects.h"
#include "graphics/effects/sprite_effect_steps.h"
#include "graphics/scene/sprite_views.h"
#include "graphics/effects/zoom_kernels.h"

namespace {

// 24-bit images are copied, 32-bit ones blended; other formats are not drawn.
void DrawRotated(CSprite* s, int32_t cx, int32_t cy, float angle, CBuffer* front) {
  if (s->m_nFormat != 24 && s->m_nFormat != 32) return;
  const int cels = std::max<int>(s->m_nLastCel, 0) + 1;
  const int cel = s->m_nHeight / cels, top = cel * std::clamp<int>(s->m_nCel, 0, cels - 1);
  const int rows = std::min(cel, RecordRows(*s, s->m_nHeight, 4) - top);
  if (rows <= 0) return;
  CBuffer image;
  MakePixelView(s->m_pPixels + size_t{4} * s->m_nWidth * top, s->m_nWidth, rows, &image);
  RotateBlit(front, s->m_nX, s->m_nY, &image, s->m_nWidth, rows, cx, cy, angle, s->m_nFormat == 32 ? 1 : 0);
}

}  // namespace

// p1 sprite, p2 and p3 the centre in its image, p4 the duration, p5 the start
// time, p6 the direction (0 turns by a negative angle, 1 by a positive one).
int RunRotateEffect(EffectSlot& slot, CBuffer* front) {
  const int32_t sprite = slot.p[0], cx = slot.p[1], cy = slot.p[2], duration = slot.p[3], start = slot.p[4];
  if (!EffectEndsNow(duration)) {
    const int32_t a = TimedFraction(start, 255, duration);
    if (a < 255) {
      g_nSpriteEffectStep = a;
      const float degrees = static_cast<float>(std::max(a, 1)) * 180.0f / 255.0f;
      const float angle = slot.p[5] == 0 ? -degrees : degrees;
      DrawFrontSprites([&](int i, CSprite* s) {
        if (i != sprite) return false;
        DrawRotated(s, cx, cy, angle, front);
        return true;
      });
      return 1;
    }
  }
  HideEffectSprite(sprite);
  FxMoveSprite(sprite, cx, cy, 0, 0);
  return FinishSpriteEffect();
}
