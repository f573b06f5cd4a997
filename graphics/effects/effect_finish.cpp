// When a timed effect ends and the steps every transition ends with.
#include "frame/app_frame.h"
#include "graphics/picture/blit.h"
#include "graphics/effects/effect_queue.h"
#include "graphics/effects/effect_runners.h"
#include "graphics/effects/frame_effects.h"
#include "graphics/scene/scene_calls.h"
#include "graphics/scene/scene_state.h"
#include "graphics/scene/sprite_draw.h"
#include "graphics/scene/sprite_views.h"
#include "graphics/screen/virtual_screen.h"

// An effect ends at once when it has no positive duration, while the scene is skipping, or when
// effects are switched off.
bool EffectEndsNow(int32_t duration) { return duration <= 0 || SceneSkipping() || SceneEffectsOff() == 1; }

// Elapsed time in unsigned arithmetic, then scaled: start 1000, now 1250, duration 500, scale 256
// give 128. Duration must be positive.
uint32_t EffectProgress(int32_t start, int32_t duration, uint32_t scale) {
  return (AppFrame().Now() - static_cast<uint32_t>(start)) * scale / static_cast<uint32_t>(duration);
}

void CopyPicture(CBuffer* destination, const CBuffer* source) {
  CopyBufferRect(destination, 0, 0, destination->Width(), destination->Height(), source, 0, 0);
}

void MakeSceneView(CBuffer* view) { MakeScreenView(g_pVsScene ? g_pVsScene->m_pBits : nullptr, view); }

void EndEffect() {
  PopEffect();
  SceneFinishEffect();
}

// Both pictures take the new one, overlays go on the front virtual screen, then the queue moves
// on; returns 1.
int FinishTransition(CBuffer* front, CBuffer* clean, const CBuffer* newPicture) {
  CopyPicture(clean, newPicture);
  CopyPicture(front, newPicture);
  DrawOverlays(g_pVsFront, 1);
  EndEffect();
  return 1;
}

// Keeps the front picture as it stands, copies it to the clean one and marks the scene held;
// returns 1.
int FinishHeldTransition(CBuffer* front, CBuffer* clean) {
  CopyPicture(clean, front);
  DrawOverlays(g_pVsFront, 1);
  SceneState()->m_bSceneHeld = 1;
  EndEffect();
  return 1;
}
