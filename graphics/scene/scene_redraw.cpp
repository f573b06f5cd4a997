// The ordinary per-tick redraw: keeps animated sprites, the raster wave and
// the overlays moving while no transition runs. The wait buttons with their
// captions go where the composition puts them, in the looks they have, so
// that a menu of them stays over the falling particles.
#include "graphics/picture/blit.h"
#include "graphics/effects/effect_runners.h"
#include "graphics/scene/scene_calls.h"
#include "graphics/scene/scene_compose.h"
#include "graphics/scene/redraw_region.h"
#include "graphics/scene/scene_layers.h"
#include "graphics/scene/scene_state.h"

namespace {

bool OverlaysActive(const CSceneState& state) { return state.m_Fall.m_nState != 0 || state.m_Filter.m_nState != 0; }

// The record after whose drawing the base screen is carried into the scene
// (the last one of the normal class in use, the background included); -1
// when there is none.
int CarryIndex() {
  for (int i = g_nSpriteCount - 1; i >= 0; --i)
    if (const CSprite* s = SceneSprite(i); InUse(s) && s->m_nClass == 0) return i;
  return -1;
}

// Without a carry step the overlays go over the wait buttons.
void ButtonsUnderTheOverlays() {
  DrawWaitButtons(true);
  DrawOverlays(g_pVsScene, 1);
}

// Everything in index order, the wait buttons right after the carry step;
// system sprites only while the window is shown, as they belong to it.
// Without the background and a normal sprite, as in the composition, the
// fill colour, the buttons and the overlays lie under the system sprites.
void DrawAnimatedScene() {
  const bool windowShown = SceneWindowShown();
  const int carry = CarryIndex();
  if (carry < 0 && !InUse(SceneSprite(0))) {
    VsClear(g_pVsScene, g_dwFillColor);
    ButtonsUnderTheOverlays();
  }
  for (int i = 0; i < g_nSpriteCount; ++i) {
    CSprite* s = SceneSprite(i);
    if (!InUse(s)) continue;
    if (i == 0 || s->m_nClass == 0 || (IsSystemClass(s->m_nClass) && windowShown)) DrawSceneRecord(s);
    if (i == carry) DrawWaitButtons(true);
  }
}

void DrawStillScene() {
  if (CarryIndex() < 0 && SceneState()->m_nRasterPhase == 0) {
    VsCopyRect(0, 0, kVsWidth - 1, kVsHeight - 1, 0, 0, g_pVsBase, g_pVsScene);
    ButtonsUnderTheOverlays();
  } else {
    CarryBaseToScene(1);
    DrawWaitButtons(true);
  }
  if (SceneWindowShown()) DrawSystemSprites();
}

}  // namespace

int RedrawMovingScene(CBuffer* front) {
  const CSceneState& state = *SceneState();
  const bool animated = HasAnimatedSprite(-1) != 0;
  if (state.m_nScreenOut != 0 || state.m_bSceneHeld == 1 ||
      (!animated && state.m_nRasterPhase == 0 && !OverlaysActive(state))) {
    ForgetTickRedraw();
    return 0;
  }
  BeginTickRedraw(animated);
  if (animated) {
    DrawAnimatedScene();
  } else {
    DrawStillScene();
  }
  CBuffer scene;
  MakeSceneView(&scene);
  CopyPicture(front, &scene);
  SceneRestoreMessageLayer();
  EndTickRedraw();
  return 1;
}
