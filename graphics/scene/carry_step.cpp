// The carry step of the composition: after the last normal sprite, the base
// screen goes into the scene screen.
#include "graphics/effects/raster_wave.h"
#include "graphics/scene/scene_state.h"
#include "graphics/scene/sprite_draw.h"
#include "graphics/screen/virtual_screen.h"

namespace {

constexpr int kRasterHorizontal = 0;
constexpr int kRasterVertical = 1;

}  // namespace

void CarryBaseToScene(int advance) {
  const CSceneState* state = SceneState();
  // A raster wave of an unknown kind draws nothing.
  if (state->m_nRasterPhase != 0) {
    if (state->m_nRasterKind == kRasterHorizontal) VsRasterWaveH(g_pVsBase, advance);
    if (state->m_nRasterKind == kRasterVertical) VsRasterWaveV(g_pVsBase, advance);
    return;
  }
  VsCopyRect(0, 0, kVsWidth - 1, kVsHeight - 1, 0, 0, g_pVsBase, g_pVsScene);
  DrawOverlays(g_pVsScene, advance);
}
