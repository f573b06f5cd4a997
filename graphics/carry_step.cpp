// The carry step of the composition: after the last normal sprite, the base
// screen goes into the scene screen.
#include "graphics/scene_state.h"
#include "graphics/sprite_draw.h"
#include "graphics/virtual_screen.h"

namespace {

constexpr int kRasterHorizontal = 0;
constexpr int kRasterVertical = 1;

}  // namespace

void CarryBaseToScene(int advance) {
  const CSceneState* state = SceneState();
  // A raster wave of an unknown kind draws nothing. The waves themselves are
  // not built yet: a running one carries the picture unmoved.
  if (state->m_nRasterPhase != 0 && state->m_nRasterKind != kRasterHorizontal &&
      state->m_nRasterKind != kRasterVertical)
    return;
  VsCopyRect(0, 0, kVsWidth - 1, kVsHeight - 1, 0, 0, g_pVsBase, g_pVsScene);
  DrawOverlays(g_pVsScene, advance);
}
