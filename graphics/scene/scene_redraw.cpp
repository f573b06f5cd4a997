// The ordinary per-tick redraw: keeps animated sprites, the raster wave and
// the overlays moving while no transition runs. Wait buttons are not redrawn
// here.
#include "graphics/picture/blit.h"
#include "graphics/effects/effect_runners.h"
#include "graphics/scene/scene_calls.h"
#include "graphics/scene/scene_compose.h"
#include "graphics/scene/redraw_region.h"
#include "graphics/scene/scene_layers.h"
#include "graphics/scene/scene_state.h"

namespace {

bool OverlaysActive(const CSceneState& state) { return state.m_Fall.m_nState != 0 || state.m_Filter.m_nState != 0; }

// Everything in index order; system sprites only while the window is shown,
// as they belong to it.
void DrawAnimatedScene() {
  const bool windowShown = SceneWindowShown();
  bool drawn = false;
  for (int i = 0; i < g_nSpriteCount; ++i) {
    CSprite* s = SceneSprite(i);
    if (!InUse(s)) continue;
    if (i == 0 || s->m_nClass == 0 || (IsSystemClass(s->m_nClass) && windowShown)) {
      DrawSceneRecord(s);
      drawn = true;
    }
  }
  if (!drawn) {
    VsClear(g_pVsScene, g_dwFillColor);
    DrawOverlays(g_pVsScene, 1);
  }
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
    CarryBaseToScene(1);
    if (SceneWindowShown()) DrawSystemSprites();
  }
  CBuffer scene;
  MakeSceneView(&scene);
  CopyPicture(front, &scene);
  SceneRestoreMessageLayer();
  EndTickRedraw();
  return 1;
}
