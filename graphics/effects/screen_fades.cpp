// The fades to and from black (71, 72) and white (73, 74): the scene screen
// drawn into the front screen with every channel moved by the progress.
#include "graphics/effects/effect_queue.h"
#include "graphics/effects/effect_runners.h"
#include "graphics/effects/frame_effects.h"
#include "graphics/scene/scene_state.h"
#include "graphics/scene/sprite_draw.h"
#include "graphics/scene/sprite_views.h"
#include "graphics/screen/virtual_screen.h"

namespace {

constexpr int kFadeToBlack = 71;
constexpr int kFadeToWhite = 73;
constexpr COLORREF kWhite = 0xFFFFFF;

bool FadesOut(int code) { return code == kFadeToBlack || code == kFadeToWhite; }
bool TowardWhite(int code) { return code >= kFadeToWhite; }

// A fade out leaves the scene in its colour and the screen out until the
// next command; a fade in leaves the scene as it is.
int FinishFade(int code, CBuffer* front, CBuffer* clean) {
  if (FadesOut(code)) VsClear(g_pVsScene, TowardWhite(code) ? kWhite : 0);
  CBuffer scene;
  MakeSceneView(&scene);
  CopyPicture(clean, &scene);
  CopyPicture(front, &scene);
  DrawOverlays(g_pVsFront, 1);
  if (FadesOut(code)) SceneState()->m_nScreenOut = TowardWhite(code) ? 2 : 1;
  EndEffect();
  return 1;
}

}  // namespace

int RunScreenFade(int code, CBuffer* front, CBuffer* clean) {
  const EffectSlot& slot = g_EffectQueue[0];
  const int32_t duration = slot.p[0], start = slot.p[1];
  if (EffectEndsNow(duration)) return FinishFade(code, front, clean);
  const uint32_t a = EffectProgress(start, duration, 256);
  if (a >= 256) return FinishFade(code, front, clean);
  // The way out moves by a, the way in by what is left of it.
  const int amount = FadesOut(code) ? static_cast<int>(a) : 256 - static_cast<int>(a);
  const int offset = TowardWhite(code) ? amount : -amount;
  static constexpr RECT kWhole{0, 0, kVsWidth - 1, kVsHeight - 1};
  AddColorOffsetRect(&kWhole, front->m_pBits, g_pVsScene->m_pBits, offset, offset, offset);
  return 1;
}
