// Codes 48 to 53 and 63: the shakes by fixed steps and the quakes that die
// down, drawn into the scene and shown with the message page over them.
#include <cstdlib>

#include "frame/app_frame.h"
#include "graphics/effects/effect_runners.h"
#include "graphics/effects/frame_effects.h"
#include "graphics/picture/scale_kernels.h"
#include "graphics/scene/sprite_draw.h"
#include "graphics/effects/sprite_effect_steps.h"

namespace {

enum : int32_t {
  kShakeX = 48,
  kShakeY = 49,
  kCircleRight = 50,
  kCircleLeft = 51,
  kQuake = 52,
  kQuakeRotating = 53,
  kQuakeStretch = 63,
};

struct Offset {
  int32_t dx, dy;
};

constexpr Offset kCircleRightSteps[4] = {{0, 8}, {8, 0}, {0, -8}, {-8, 0}};
constexpr Offset kCircleLeftSteps[4] = {{0, 8}, {-8, 0}, {0, -8}, {8, 0}};

int RunShake(int32_t code, const EffectSlot& slot) {
  const int32_t s = g_nSpriteEffectStep;
  const bool sideways = code == kShakeX || code == kShakeY;
  if (SpriteEffectsCut() || s >= (sideways ? 6 : 4)) return FinishShakeEffect();
  const int32_t swing = (s & 1) ? 8 : -8;
  const Offset step = code == kShakeX         ? Offset{swing, 0}
                      : code == kShakeY       ? Offset{0, swing}
                      : code == kCircleRight ? kCircleRightSteps[s & 3]
                                              : kCircleLeftSteps[s & 3];
  FxShakeSprites(slot.p[0], step.dx, step.dy);
  RestoreMessagePage();
  ++g_nSpriteEffectStep;
  return 1;
}

// The offset of quake step s of n: the amplitudes shrink by a 1/n share a
// step, in single precision, with signs by s mod 4.
Offset QuakeOffset(int32_t xAmplitude, int32_t yAmplitude, int32_t n, int32_t s) {
  const float fx = static_cast<float>(xAmplitude) - static_cast<float>(s) * (static_cast<float>(xAmplitude) / n);
  const float fy = static_cast<float>(yAmplitude) - static_cast<float>(s) * (static_cast<float>(yAmplitude) / n);
  const int32_t x = static_cast<int32_t>(fx), y = static_cast<int32_t>(fy);
  static constexpr int kSigns[2][4][2] = {{{-1, -1}, {1, -1}, {-1, 1}, {1, 1}}, {{-1, -1}, {-1, 1}, {1, -1}, {1, 1}}};
  const int(&sign)[2] = kSigns[yAmplitude > xAmplitude ? 1 : 0][s & 3];
  return {sign[0] * x, sign[1] * y};
}

// Mode 1 turns the offset's signs from one in-use sprite to the next.
Offset RotatedOffset(Offset o, int k) {
  static constexpr int kSigns[4][2] = {{1, 1}, {1, -1}, {-1, 1}, {-1, -1}};
  return {kSigns[k & 3][0] * o.dx, kSigns[k & 3][1] * o.dy};
}

void DrawShaken(CSprite* s, Offset o) {
  DrawSprite(s, s->m_nX + o.dx, s->m_nY + o.dy, g_pVsScene, s->m_nCel, s->m_nLastCel, 255, 1, 1);
}

// One sprite takes the offset, or (-1) every sprite but the system ones.
void FxQuakeStep(int32_t sprite, Offset o, bool rotating) {
  // The background is the first in-use sprite: the turned signs start at it unturned.
  const CSprite* background = SceneSprite(0);
  const bool backgroundShaken =
      InUse(background) && (sprite == -1 ? !IsSystemClass(background->m_nClass) : sprite == 0);
  const Offset b = backgroundShaken ? o : Offset{0, 0};
  ClearForRecompose(background ? background->m_nX + b.dx : 0, background ? background->m_nY + b.dy : 0);
  int k = 0;
  for (int i = 0; i < g_nSpriteCount; ++i) {
    CSprite* s = SceneSprite(i);
    if (!InUse(s)) continue;
    const bool shaken = sprite == -1 ? !IsSystemClass(s->m_nClass) : i == sprite;
    if (IsDrawnSprite(s)) DrawShaken(s, shaken ? (rotating ? RotatedOffset(o, k) : o) : Offset{0, 0});
    ++k;
  }
  VsCopyRect(0, 0, kVsWidth - 1, kVsHeight - 1, 0, 0, g_pVsScene, g_pVsFront);
}

// The part of the base screen the offset leaves, stretched over the scene.
void StretchBase(Offset o, CBuffer* base) {
  const int cutX = 2 * std::abs(o.dx), cutY = 2 * std::abs(o.dy);
  const int w = kVsWidth - cutX, h = kVsHeight - cutY;
  if (w <= 0 || h <= 0) return;
  CBuffer scene;
  MakeSceneView(&scene);
  ScaleBlit(&scene, 0, 0, kVsWidth, kVsHeight, base, o.dx >= 0 ? cutX : 0, o.dy >= 0 ? cutY : 0, w, h, 0);
}

// The whole scene: what lies under the first system sprite of class 1 or 2
// is stretched, the rest drawn over it, the normal sprites shaken.
void FxQuakeStep2(int32_t sprite, Offset o, CBuffer* base) {
  if (sprite != -1) return FxQuakeStep(sprite, o, false);
  VsClear(g_pVsScene, 0);
  VsClear(g_pVsBase, 0);
  int i = 0;
  for (; i < g_nSpriteCount; ++i) {
    CSprite* s = SceneSprite(i);
    if (InUse(s) && (s->m_nClass == 1 || s->m_nClass == 2)) break;
    if (IsDrawnSprite(s)) DrawShaken(s, {0, 0});
  }
  StretchBase(o, base);
  // Straight onto the stretched picture: through the base screen, the carry
  // after the last normal sprite would copy the base over it.
  for (; i < g_nSpriteCount; ++i) {
    CSprite* s = SceneSprite(i);
    if (!IsDrawnSprite(s)) continue;
    const Offset d = s->m_nClass == 0 ? o : Offset{0, 0};
    DrawSpriteOnly(s, s->m_nX + d.dx, s->m_nY + d.dy, g_pVsScene, s->m_nCel, s->m_nLastCel, 255, 0);
  }
  VsCopyRect(0, 0, kVsWidth - 1, kVsHeight - 1, 0, 0, g_pVsScene, g_pVsFront);
}

// p1 sprite or -1, p2 and p3 the amplitudes, p4 the step count, p5 the
// duration, p6 the start time.
int RunQuake(int32_t code, const EffectSlot& slot, CBuffer* base) {
  const int32_t sprite = slot.p[0], steps = slot.p[3], duration = slot.p[4], start = slot.p[5];
  const int32_t s = g_nSpriteEffectStep;
  if (EffectEndsNow(duration) || steps <= 0 || s >= steps ||
      AppFrame().Now() - static_cast<uint32_t>(start) > static_cast<uint32_t>(duration))
    return FinishShakeEffect();
  const Offset o = QuakeOffset(slot.p[1], slot.p[2], steps, s);
  if (code == kQuakeStretch) FxQuakeStep2(sprite, o, base);
  else FxQuakeStep(sprite, o, code == kQuakeRotating);
  RestoreMessagePage();
  ++g_nSpriteEffectStep;
  return 1;
}

}  // namespace

int RunShakeEffect(int32_t code, EffectSlot& slot, CBuffer* base) {
  return code == kQuake || code == kQuakeRotating || code == kQuakeStretch ? RunQuake(code, slot, base)
                                                                            : RunShake(code, slot);
}
