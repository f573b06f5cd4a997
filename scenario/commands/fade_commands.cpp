// `bout`, `bin`, `wout`, `win`: the whole picture faded to or from black or
// white.
#include <cstdint>

#include "frame/app_frame.h"
#include "graphics/effects/effect_queue.h"
#include "graphics/scene/scene_compose.h"
#include "graphics/screen/virtual_screen.h"
#include "scenario/script/arg_values.h"
#include "scenario/commands/effect_commands.h"
#include "scenario/commands/effect_wait.h"
#include "scenario/window/window_states.h"

namespace {

constexpr int32_t kEffectToBlack = 71;
constexpr int32_t kEffectFromBlack = 72;
constexpr int32_t kEffectToWhite = 73;
constexpr int32_t kEffectFromWhite = 74;
constexpr int32_t kDefaultDuration = 1000;
constexpr COLORREF kWhite = 0xFFFFFF;

void StartFade(int32_t code) {
  ComposeScene(0);
  TakeShownWindowsOff();
  // A fade from white starts from a white picture.
  if (code == kEffectFromWhite) VsClear(g_pVsFront, kWhite);
  const int32_t time = ArgAsInt(0);
  SetEffect(code, time == 0 ? kDefaultDuration : time, static_cast<int32_t>(AppFrame().Now()));
  WaitForEffect();
}

}  // namespace

void CmdBout() { StartFade(kEffectToBlack); }
void CmdBin() { StartFade(kEffectFromBlack); }
void CmdWout() { StartFade(kEffectToWhite); }
void CmdWin() { StartFade(kEffectFromWhite); }
