// The drawing steps and the finish the sprite effects share, and the one step
// counter they keep between ticks. The per-tick drawing goes straight to the
// front screen; a finish composes the end state into the base and scene
// screens and shows it.
#pragma once
#include <cstdint>

#include "graphics/effects/effect_queue.h"
#include "graphics/scene/scene_layers.h"

class CBuffer;

// Advanced once a tick by the step effects; the timed ones keep their alpha
// or progress in it. Every finish sets it back to 0; an effect replaced
// before its end leaves it where it was.
extern int32_t g_nSpriteEffectStep;

// Skipping or effects off: every sprite effect ends on its next tick.
bool SpriteEffectsCut();

// x * (now - start) / duration with the words' own wrap: the signed
// progress of the timed effects. `duration` is positive.
int32_t TimedFraction(int32_t start, int32_t x, int32_t duration);
// 255 + (start - now) * 255 / duration: the falling alpha of the fades out.
int32_t FallingAlpha(int32_t start, int32_t duration);

inline bool IsNormalSprite(const CSprite* s) { return InUse(s) && s->m_nClass == 0; }
// In use and not of a never-drawn class (bit 7).
inline bool IsDrawnSprite(const CSprite* s) { return InUse(s) && s->m_nClass >= 0; }

// Every in-use normal sprite onto the front screen in index order at its
// position and full opacity; `special`(sprite) may draw a sprite itself and
// answer true. Then the overlays over the front screen.
template <class Special>
void DrawFrontSprites(Special special) {
  for (int i = 0; i < g_nSpriteCount; ++i) {
    CSprite* s = SceneSprite(i);
    if (!IsNormalSprite(s) || special(i, s)) continue;
    DrawSprite(s, s->m_nX, s->m_nY, g_pVsFront, s->m_nCel, s->m_nLastCel, 255, 1, 1);
  }
  DrawOverlays(g_pVsFront, 1);
}
inline void DrawFrontSpriteAt(CSprite* s, int x, int y, int alpha) {
  DrawSprite(s, x, y, g_pVsFront, s->m_nCel, s->m_nLastCel, alpha, 1, 1);
}

// The front screen with `sprite` at (x + dx * elapsed / duration, y + ...)
// and the given alpha.
void FxMoveSpriteStep(int32_t sprite, int32_t x, int32_t y, int32_t dx, int32_t dy, int32_t alpha, int32_t start,
                      int32_t duration);
// The front screen with `sprite` twice, at (x + offset, y) and (x - offset, y),
// by the alpha in the step counter.
void FxDoubleSpriteStep(int32_t sprite, int32_t x, int32_t y, int32_t offset);
// Every in-use normal sprite composed into the scene (through the base
// screen), `sprite` at (x + dx, y + dy), which becomes its stored position.
void FxMoveSprite(int32_t sprite, int32_t x, int32_t y, int32_t dx, int32_t dy);
// The same with the sprite drawn at (x, y) and nothing stored.
void ComposeNormalSprites(int32_t sprite, int32_t x, int32_t y);
// The scene and base screens cleared and every drawn sprite composed at its
// position, (dx, dy) added to `sprite` or, for -1, to entry 0 and every normal
// sprite; then the scene onto the front screen.
void FxShakeSprites(int32_t sprite, int32_t dx, int32_t dy);
// The scene and base screens cleared before every drawn sprite is composed
// again, the background at (backgroundX, backgroundY): each only where the
// composing does not set every pixel anyway (the carry step over the scene,
// the background's own clearing over the base).
void ClearForRecompose(int backgroundX, int backgroundY);
inline void FxShakeReset() { FxShakeSprites(-1, 0, 0); }
// A sprite leaving the scene at the end of an effect: its name emptied, as
// the script's hiding does.
void HideEffectSprite(int32_t sprite);

// The end state composed into the scene goes to the clean and front screens;
// the counter returns to 0 and the effect ends (EndEffect). 1.
int FinishSpriteEffect();
// The same after a shake or quake: the message page goes back over it.
int FinishShakeEffect();
// The page of a shown message window over the front screen again.
void RestoreMessagePage();
// The first queued motion (slots 1 to 7) that names the sprite, or null.
const EffectSlot* QueuedMotionOf(int sprite);
// The end of the zooms, the row shift and the queued motions: queued
// sprites hidden (code 70) or at their end positions, every normal sprite
// composed, the scene shown, the whole queue emptied and the wait released. 1.
int FxSlotFinish();

// The families, by code; each answers 1 (drawn or finished).
int RunSlideEffect(int32_t code, EffectSlot& slot);
int RunShakeEffect(int32_t code, EffectSlot& slot, CBuffer* base);
int RunZoomEffect(int32_t code, EffectSlot& slot, CBuffer* front, CBuffer* base);
int RunRotateEffect(EffectSlot& slot, CBuffer* front);
int RunMotionEffect(int32_t code, EffectSlot& slot);
