/*
 * Sets the raster wave's phase and kind in the scene state. A stop makes the script wait for the
 * phase to reach 0, unless there is no background to run the wave.
 */
#include "scenario/commands/raster_command.h"

#include <cstdint>

#include "graphics/effects/raster_wave.h"
#include "graphics/scene/scene_layers.h"
#include "graphics/scene/scene_state.h"
#include "scenario/script/arg_values.h"
#include "scenario/message/pending.h"
#include "scenario/message/tick_wait.h"

namespace {

enum : int {
  kPhaseStarting = 1,
  kPhaseStopping = 3,
  kKindHorizontal = 0,
  kKindVertical = 1,
};

void StillWave() {
  RasterWave().nAmplitude = 0;
  RasterWave().nIndex = 0;
}

}  // namespace

void CmdRaster() {
  CSceneState* scene = SceneState();
  const int32_t k = ArgAsInt(0);
  if (k == 0) {
    scene->m_nRasterPhase = kPhaseStopping;
  } else {
    scene->m_nRasterPhase = kPhaseStarting;
    if (k == 1) scene->m_nRasterKind = kKindHorizontal;
    if (k == 2) scene->m_nRasterKind = kKindVertical;
  }
  if (scene->m_nRasterPhase != kPhaseStopping) return;
  // Skipping flattens the wave at once, but the wait below still runs while the background is in
  // use.
  if (IsSkipping()) StillWave();
  // Only the background's draw runs the wave: without it nothing would end it.
  if (!InUse(SceneSprite(0))) {
    StillWave();
    return;
  }
  WaitTicks([scene] { return scene->m_nRasterPhase == 0; }, TICKWAIT_ABORT_STOPS);
}
