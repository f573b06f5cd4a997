// The message system's answers to the scene drawing and the effect runners.
#include "scenario/scene/scene_calls_fill.h"

#include "graphics/scene/scene_calls.h"
#include "scenario/window/button_underlay.h"
#include "scenario/message/load_fade.h"
#include "scenario/window/message_draw.h"
#include "scenario/window/message_layer.h"
#include "scenario/window/message_window.h"
#include "scenario/message/msg_system.h"
#include "scenario/text/page_clear.h"
#include "scenario/message/pending.h"
#include "scenario/saved/settings.h"
#include "scenario/text/text_colours.h"

namespace {

// Ends an effect: it releases the wait, calls EnableSaveLoadInTextMode0 and clears g_bFrameDue.
void FinishEffect() {
  ReleaseWait();
  EnableSaveLoadInTextMode0();
  g_bFrameDue = 0;
}

// Answers 1 only when a current window exists and its m_nShown is exactly 1; no window counts as
// hidden.
int WindowShown() {
  const CMsgWindow* window = CurrentMsgWindow();
  return window && window->m_nShown == 1 ? 1 : 0;
}

}  // namespace

void RegisterSceneCalls() {
  CSceneCalls& calls = g_SceneCalls;
  // These are pointers to the live settings, so the scene code reads their current values on every
  // use rather than a copy taken here.
  calls.pWindowOpacity = &g_nWindowOpacity;
  calls.pEffectsOff = &g_bEffectsOff;
  calls.pTextColour = &g_crText;
  calls.pShadowColour = &g_crShadow;
  // The lambdas turn the bool answers into the int the calls expect, and fix DrawMessagePage's
  // arguments to null and 0.
  calls.IsSkipping = [] { return IsSkipping() ? 1 : 0; };
  calls.IsBacklogOpen = [] { return g_nPending == PND_BACKLOG ? 1 : 0; };
  calls.IsWindowShown = WindowShown;
  calls.FinishEffect = FinishEffect;
  calls.RestoreMessageLayer = RestoreMessageLayer;
  calls.RedrawMessagePage = [] { DrawMessagePage(nullptr, 0); };
  calls.PageClear = ClearMessagePage;
  calls.FinishLoadFade = FinishLoadFade;
  calls.DarkenForBacklog = DarkenUnderBacklogButton;
  calls.RedrawWindowRect = RedrawWindowUnderButton;
  calls.MessageLayerDigest = MessageLayerDigest;
}
