// Slot 0 by its code: the per-tick redraw and the sprite effects first, then
// the page clear, the cut, the transitions and the fades.
#include "graphics/effects/frame_effects.h"

#include "graphics/picture/buffer.h"
#include "graphics/effects/effect_queue.h"
#include "graphics/effects/effect_runners.h"
#include "graphics/scene/redraw_region.h"
#include "graphics/scene/scene_calls.h"
#include "graphics/scene/sprite_draw.h"
#include "graphics/effects/sprite_effects.h"
#include "graphics/scene/sprite_views.h"
#include "graphics/effects/transition_families.h"
#include "graphics/screen/virtual_screen.h"

namespace {

enum : int32_t {
  kPageClear = 1,
  kPageClearShown = 2,
  kCut = 5,
  kFadeToBlack = 71,
  kFadeInFromWhite = 74,
  kTyping = kEffectTypewriter,
};

bool RedrawsTheScene(int32_t code) {
  return (code >= 0 && code <= kPageClearShown) || (code >= kFadeToBlack && code <= kTyping);
}

// The whole scene at once; the message page goes back over it, without overlays.
int RunCut(CBuffer* front, CBuffer* clean) {
  CBuffer scene;
  MakeSceneView(&scene);
  CopyPicture(clean, &scene);
  CopyPicture(front, &scene);
  if (SceneWindowShown()) SceneRedrawMessagePage();
  EndEffect();
  return 1;
}

}  // namespace

// The message system puts back the wait state and the page saved with the game.
int FinishLoadFade(CBuffer* front, CBuffer* clean, const CBuffer* newPicture) {
  const int32_t pending = g_EffectQueue[0].p[6], noPromptEnd = g_EffectQueue[0].p[7];
  CopyPicture(clean, newPicture);
  CopyPicture(front, newPicture);
  DrawOverlays(g_pVsFront, 1);
  PopEffect();
  SceneFinishLoadFade(pending, noPromptEnd);
  return 1;
}

int RunSceneEffect(CBuffer* front, CBuffer* base) {
  const int32_t code = g_EffectQueue[0].nCode;
  if (RedrawsTheScene(code)) return RedrawMovingScene(front);
  ForgetTickRedraw();
  const int moved = RunSpriteEffect(code, front, base);
  return moved < 0 ? 0 : moved;
}

int RunScreenTransition(CBuffer* front, CBuffer* oldPicture, CBuffer* newPicture) {
  const int32_t code = g_EffectQueue[0].nCode;
  if (code == kPageClear || code == kPageClearShown) {
    ScenePageClear(code);
    return 0;
  }
  if (code == kCut) return RunCut(front, oldPicture);
  if (code >= kFadeToBlack && code <= kFadeInFromWhite) return RunScreenFade(code, front, oldPicture);
  for (auto run : {RunZoomTransition, RunWipeTransition, RunHalvesTransition}) {
    const int drawn = run(code, front, oldPicture, newPicture);
    if (drawn >= 0) return drawn;
  }
  // Typing, a shown gauge (76) and the codes without a runner change nothing here.
  return 0;
}

int RunFrameEffects() {
  if (!g_pVsFront || !g_pVsClean || !g_pVsScene || !g_pVsBase) return 0;
  CBuffer front, clean, base;
  MakeScreenView(g_pVsFront->m_pBits, &front);
  MakeScreenView(g_pVsClean->m_pBits, &clean);
  MakeScreenView(g_pVsBase->m_pBits, &base);
  const int redrawn = RunSceneEffect(&front, &base);
  const int changed = RunScreenTransition(&front, &clean, &base);
  return redrawn || changed;
}
