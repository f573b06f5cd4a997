// `ud`: the screen update, as a cut or a transition from the picture shown to
// the newly composed scene.
#include <cstdint>
#include <string>

#include "frame/app_frame.h"
#include "frame/arc.h"
#include "graphics/effects/effect_queue.h"
#include "graphics/image/image_load.h"
#include "graphics/image/rule_mask.h"
#include "graphics/scene/scene_compose.h"
#include "graphics/screen/virtual_screen.h"
#include "scenario/script/arg_values.h"
#include "scenario/commands/effect_wait.h"
#include "scenario/window/message_window.h"
#include "scenario/commands/picture_commands.h"
#include "scenario/window/window_states.h"

namespace {

constexpr int32_t kEffectCut = 5;
constexpr int32_t kDefaultDuration = 1000;
constexpr int32_t kDefaultStripWidth = 12;

struct Transition {
  int32_t code = kEffectCut;
  int32_t p5 = 0;  // duration or strip width
  int32_t p6 = 0;  // start time
};

// A value of 0 takes the default; a negative duration or strip width would
// never finish and makes the update a cut.
Transition Timed(int32_t code, int32_t value, int32_t fallback, bool started) {
  if (value < 0) return {};
  return {code, value == 0 ? fallback : value, started ? static_cast<int32_t>(AppFrame().Now()) : 0};
}

Transition TransitionOf(int32_t kind) {
  if (kind == 1) return Timed(6, ArgAsInt(1), kDefaultDuration, true);
  if (kind == 2) return Timed(7, ArgAsInt(2), kDefaultDuration, true);
  if (kind >= 10 && kind <= 13) return Timed(kind - 1, ArgAsInt(1), kDefaultStripWidth, false);
  if (kind >= 15 && kind <= 18) return Timed(kind - 2, ArgAsInt(1), kDefaultStripWidth, false);
  if (kind >= 19 && kind <= 39) return Timed(kind - 2, ArgAsInt(1), kDefaultDuration, true);
  return {};
}

void LoadRuleMask() {
  if (!g_ppRuleMask || !g_ppRuleMask[0]) return;
  const std::string name = ArgAsText(1) + ".msk";
  LoadGraphic(g_ppRuleMask[0], name.c_str(), kLoadMask, g_pGrpArc, 0, 0);
}

}  // namespace

void CmdUd() {
  const int32_t kind = ArgAsInt(0);
  if (kind == 0) {
    const CMsgWindow* window = CurrentMsgWindow();
    ComposeScene(window && window->m_nShown == 1 ? 1 : 0);
    SetEffect(kEffectCut, 0, 0, kVsWidth, kVsHeight);
    WaitForEffect();
    return;
  }
  VsCopyRect(0, 0, kVsWidth - 1, kVsHeight - 1, 0, 0, g_pVsBase, g_pVsClean);
  VsCopyRect(0, 0, kVsWidth - 1, kVsHeight - 1, 0, 0, g_pVsBase, g_pVsFront);
  ComposeScene(0);
  if (kind == 2) LoadRuleMask();
  const Transition t = TransitionOf(kind);
  SetEffect(t.code, 0, 0, kVsWidth, kVsHeight, t.p5, t.p6);
  MarkWindowsNotShown();
  WaitForEffect();
}
