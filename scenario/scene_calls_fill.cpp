// The message system's answers to the scene drawing and the effect runners.
#include "scenario/scene_calls_fill.h"

#include "graphics/scene_calls.h"
#include "scenario/button_underlay.h"
#include "scenario/load_fade.h"
#include "scenario/message_draw.h"
#include "scenario/message_layer.h"
#include "scenario/message_window.h"
#include "scenario/msg_system.h"
#include "scenario/page_clear.h"
#include "scenario/pending.h"
#include "scenario/settings.h"
#include "scenario/text_colours.h"

namespace {

// Every effect runner ends through this hook. It releases the wait, lets save and load work again
// in text mode 0 and clears the pending-frame flag.
void FinishEffect() {
  ReleaseWait();
  EnableSaveLoadInTextMode0();
  g_bFrameDue = 0;
}

int WindowShown() {
  const CMsgWindow* window = CurrentMsgWindow();
  // No current window counts as not shown; only a shown value of exactly 1 counts as shown.
  return window && window->m_nShown == 1 ? 1 : 0;
}

}  // namespace

void RegisterSceneCalls() {
  CSceneCalls& calls = g_SceneCalls;
  // The drawing side reads these settings through pointers, so later changes to the globals are
  // seen without registering again.
  calls.pWindowOpacity = &g_nWindowOpacity;
  calls.pEffectsOff = &g_bEffectsOff;
  calls.pTextColour = &g_crText;
  calls.pShadowColour = &g_crShadow;
  // The lambdas turn the message system's predicates into the 1 or 0 the hooks return.
  calls.IsSkipping = [] { return IsSkipping() ? 1 : 0; };
  calls.IsBacklogOpen = [] { return g_nPending == PND_BACKLOG ? 1 : 0; };
  calls.IsWindowShown = WindowShown;
  calls.FinishEffect = FinishEffect;
  calls.RestoreMessageLayer = RestoreMessageLayer;
  // The page is redrawn from its stored text, with a null first argument and 0.
  calls.RedrawMessagePage = [] { DrawMessagePage(nullptr, 0); };
  calls.PageClear = ClearMessagePage;
  calls.FinishLoadFade = FinishLoadFade;
  calls.DarkenForBacklog = DarkenUnderBacklogButton;
  calls.RedrawWindowRect = RedrawWindowUnderButton;
}
