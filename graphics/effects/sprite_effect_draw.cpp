// The drawing steps the sprite effects share and the ways they end.
#include <cstring>

#include "frame/app_frame.h"
#include "graphics/effects/frame_effects.h"
#include "graphics/scene/scene_calls.h"
#include "graphics/scene/scene_state.h"
#include "graphics/scene/sprite_draw.h"
#include "graphics/effects/sprite_effect_steps.h"

int32_t g_nSpriteEffectStep = 0;

namespace {

// The composed scene goes to the clean screen first and then to the front one, so both hold the
// end state a finish leaves behind.
void ShowScene() {
  VsCopyRect(0, 0, kVsWidth - 1, kVsHeight - 1, 0, 0, g_pVsScene, g_pVsClean);
  VsCopyRect(0, 0, kVsWidth - 1, kVsHeight - 1, 0, 0, g_pVsScene, g_pVsFront);
}

}  // namespace

bool SpriteEffectsCut() { return SceneSkipping() || SceneEffectsOff() == 1; }

// The unsigned subtraction keeps the elapsed time right across a wrap of the tick count. For
// example, start 1000, now 1500, x 255 and duration 1000 give 500 * 255 / 1000 = 127. Before the
// start, now 900 gives an elapsed time of 2^32 - 100, whose product reads as -25500 when signed,
// so the result is -25.
int32_t TimedFraction(int32_t start, int32_t x, int32_t duration) {
  const uint32_t elapsed = AppFrame().Now() - static_cast<uint32_t>(start);
  return static_cast<int32_t>(elapsed * static_cast<uint32_t>(x)) / duration;
}

// With start 1000 and duration 1000, now 1500 gives a signed product of -127500, so -127 and an
// alpha of 128. Now 2000 gives 0, and later times go below 0.
int32_t FallingAlpha(int32_t start, int32_t duration) {
  const uint32_t before = static_cast<uint32_t>(start) - AppFrame().Now();
  return 255 + static_cast<int32_t>(before * 255u) / duration;
}

void FxMoveSpriteStep(int32_t sprite, int32_t x, int32_t y, int32_t dx, int32_t dy, int32_t alpha, int32_t start,
                      int32_t duration) {
  // Answering true only for the moving sprite stops DrawFrontSprites from also drawing it at its
  // stored position.
  DrawFrontSprites([&](int i, CSprite* s) {
    if (i != sprite) return false;
    DrawFrontSpriteAt(s, x + TimedFraction(start, dx, duration), y + TimedFraction(start, dy, duration), alpha);
    return true;
  });
}

void FxDoubleSpriteStep(int32_t sprite, int32_t x, int32_t y, int32_t offset) {
  DrawFrontSprites([&](int i, CSprite* s) {
    if (i != sprite) return false;
    // Both copies use the alpha the caller stored in the step counter just before this call.
    DrawFrontSpriteAt(s, x + offset, y, g_nSpriteEffectStep);
    DrawFrontSpriteAt(s, x - offset, y, g_nSpriteEffectStep);
    return true;
  });
}

void ComposeNormalSprites(int32_t sprite, int32_t x, int32_t y) {
  for (int i = 0; i < g_nSpriteCount; ++i) {
    CSprite* s = SceneSprite(i);
    if (!IsNormalSprite(s)) continue;
    const bool moved = i == sprite;
    // The moved sprite is drawn at (x, y) while every other sprite keeps its stored position;
    // nothing is written back.
    DrawSprite(s, moved ? x : s->m_nX, moved ? y : s->m_nY, g_pVsScene, s->m_nCel, s->m_nLastCel, 255, 1, 1);
  }
}

void FxMoveSprite(int32_t sprite, int32_t x, int32_t y, int32_t dx, int32_t dy) {
  ComposeNormalSprites(sprite, x + dx, y + dy);
  if (CSprite* s = SceneSprite(sprite)) {
    // The stored position is narrowed to 16 bits.
    s->m_nX = static_cast<int16_t>(x + dx);
    s->m_nY = static_cast<int16_t>(y + dy);
  }
}

void ClearForRecompose(int backgroundX, int backgroundY) {
  // The carry step after the last normal sprite copies the whole base screen
  // over the scene unless a raster wave runs.
  bool carried = SceneState()->m_nRasterPhase == 0;
  // The scene is cleared only when a raster wave runs or no normal sprite exists, because
  // otherwise the carry step overwrites it anyway.
  if (carried) {
    carried = false;
    for (int i = 0; i < g_nSpriteCount; ++i) carried = carried || IsNormalSprite(SceneSprite(i));
  }
  if (!carried) VsClear(g_pVsScene, 0);
  const CSprite* background = SceneSprite(0);
  // A missing or non-normal background, or one whose drawing does not define the screen at that
  // position, leaves the base screen to be cleared here.
  if (!IsNormalSprite(background) ||
      !DrawDefinesScreen(background, backgroundX, backgroundY, background->m_nLastCel, 255))
    VsClear(g_pVsBase, 0);
}

void FxShakeSprites(int32_t sprite, int32_t dx, int32_t dy) {
  // With -1, entry 0 and every class-0 sprite take the offset; otherwise only the named sprite
  // does.
  const auto shaken = [&](int i, const CSprite* s) { return sprite == -1 ? i == 0 || s->m_nClass == 0 : i == sprite; };
  const CSprite* background = SceneSprite(0);
  // The null checks put the background at (0, 0) when entry 0 has no sprite.
  const bool backgroundShaken = background && shaken(0, background);
  ClearForRecompose(background ? background->m_nX + (backgroundShaken ? dx : 0) : 0,
                    background ? background->m_nY + (backgroundShaken ? dy : 0) : 0);
  for (int i = 0; i < g_nSpriteCount; ++i) {
    CSprite* s = SceneSprite(i);
    if (!IsDrawnSprite(s)) continue;
    const bool moved = shaken(i, s);
    DrawSprite(s, s->m_nX + (moved ? dx : 0), s->m_nY + (moved ? dy : 0), g_pVsScene, s->m_nCel, s->m_nLastCel, 255,
               1, 1);
  }
  VsCopyRect(0, 0, kVsWidth - 1, kVsHeight - 1, 0, 0, g_pVsScene, g_pVsFront);
}

void HideEffectSprite(int32_t sprite) {
  if (CSprite* s = SceneSprite(sprite)) std::memset(s->m_szName, 0, sizeof s->m_szName);
}

void RestoreMessagePage() {
  if (SceneWindowShown()) SceneRedrawMessagePage();
}

int FinishSpriteEffect() {
  ShowScene();
  g_nSpriteEffectStep = 0;
  EndEffect();
  return 1;
}

int FinishShakeEffect() {
  // Composing once with no offset first puts every sprite back at its stored position before the
  // scene is shown.
  FxShakeReset();
  ShowScene();
  RestoreMessagePage();
  g_nSpriteEffectStep = 0;
  EndEffect();
  return 1;
}

// Slot 0 is the running effect and is skipped; an nCode of 0 marks an empty slot, and the first
// match wins.
const EffectSlot* QueuedMotionOf(int sprite) {
  for (int k = 1; k < kEffectSlots; ++k)
    if (g_EffectQueue[k].nCode != 0 && g_EffectQueue[k].p[0] == sprite) return &g_EffectQueue[k];
  return nullptr;
}

int FxSlotFinish() {
  constexpr int32_t kMoveAndHide = 70;
  // Every sprite of a queued code-70 motion is hidden before any sprite is composed.
  for (int i = 0; i < g_nSpriteCount; ++i)
    if (const EffectSlot* m = QueuedMotionOf(i); m && m->nCode == kMoveAndHide) HideEffectSprite(i);
  for (int i = 0; i < g_nSpriteCount; ++i) {
    CSprite* s = SceneSprite(i);
    if (!IsNormalSprite(s)) continue;
    if (const EffectSlot* m = QueuedMotionOf(i)) {
      // A queued sprite takes its end position from p[3] and p[4].
      s->m_nX = static_cast<int16_t>(m->p[3]);
      s->m_nY = static_cast<int16_t>(m->p[4]);
    }
    DrawSprite(s, s->m_nX, s->m_nY, g_pVsScene, s->m_nCel, s->m_nLastCel, 255, 1, 1);
  }
  ShowScene();
  g_nSpriteEffectStep = 0;
  // Unlike EndEffect, this empties every slot, the queued motions included.
  ClearEffectQueue();
  SceneFinishEffect();
  return 1;
}
