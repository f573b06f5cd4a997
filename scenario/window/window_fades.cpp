// `wndon` and `wndoff`: the current window faded in and out in a modal loop
// of the command's own. Messages are served meanwhile; the frame procedure
// does not run, and the script goes on in the same pass afterwards.
#include "frame/app_frame.h"
#include "frame/key_manager.h"
#include "graphics/picture/blit.h"
#include "graphics/effects/frame_effects.h"
#include "graphics/scene/scene_compose.h"
#include "graphics/screen/screen_mode.h"
#include "graphics/scene/sprite_draw.h"
#include "graphics/scene/sprite_views.h"
#include "graphics/screen/virtual_screen.h"
#include "graphics/screen/window_present.h"
#include "graphics/effects/wipe_kernels.h"
#include "scenario/script/arg_values.h"
#include "scenario/core_state.h"
#include "scenario/commands/effect_wait.h"
#include "scenario/window/message_draw.h"
#include "scenario/window/message_show.h"
#include "scenario/window/message_window.h"
#include "scenario/message/msg_system.h"
#include "scenario/scene/screen_selector.h"
#include "scenario/message/tick_wait.h"
#include "scenario/commands/window_commands.h"

namespace {

constexpr char8_t kNoWindow[] = u8"カレントウィンドウが指定されていません。";
constexpr uint8_t kShown = 1;
constexpr uint8_t kNotShown = 2;
constexpr int32_t kDefaultFadeMs = 100;
constexpr uint32_t kTickMs = 33;

void CopyWhole(const VirtualScreen* from, VirtualScreen* to) {
  VsCopyRect(0, 0, kVsWidth - 1, kVsHeight - 1, 0, 0, from, to);
}

void ScreenView(const VirtualScreen* screen, CBuffer* view) {
  MakeScreenView(screen ? screen->m_pBits : nullptr, view);
}

void PutWholePicture() { BlitToWindow(0, 0, 0, 0, kVsWidth, kVsHeight, nullptr); }

// The fade's wait goes, also from under an open backlog view, where nothing
// else would end it later.
void ReleaseFadeWait() {
  if (g_nPending == PND_BACKLOG) {
    if (g_nPendingSaved == PND_EFFECT) g_nPendingSaved = 0;
  } else if (g_nPending == PND_EFFECT) {
    g_nPending = 0;
  }
}

void FinishFade() {
  ReleaseFadeWait();
  EnableSaveLoadInTextMode0();
  g_bFrameDue = 0;
  PutWholePicture();
}

// One picture of the fade per 30 Hz tick, by the progress p (0 to 255) of
// `duration` since `start`, until it is complete, skipped (skip mode, the
// effects switched off, Ctrl held) or, with a duration below 1, at once.
// False when the window went or the step was aborted.
bool RunFade(uint32_t start, int32_t duration, void (*draw)(int p)) {
  CAppFrame& app = AppFrame();
  CCoreState* core = CoreState();
  for (;;) {
    if (!app.PumpOnce() || (core && core->m_bAbortStep)) return false;
    const uint32_t now = app.Now();
    if (core && now - core->m_dwLastTick < kTickMs) continue;
    if (CtrlHeld() || EffectEndsNow(duration)) return true;
    const uint32_t p = EffectProgress(static_cast<int32_t>(start), duration, 256);
    if (p >= 256) return true;
    if (core) core->m_dwLastTick = now;
    draw(static_cast<int>(p));
    PutWholePicture();
    if (g_nScreenMode == 1) PresentStretched(nullptr, nullptr);
  }
}

}  // namespace

void CmdWndOn() {
  CMsgWindow* window = RequireMsgWindow(kNoWindow);
  if (!window || window->m_nShown != kNotShown) return;
  window->m_nShown = kShown;
  const int32_t ms = ArgAsInt(0);
  const int32_t duration = ms == 0 ? kDefaultFadeMs : ms;
  const uint32_t start = AppFrame().Now();

  CopyWhole(g_pVsBase, g_pVsClean);
  ComposeScene(1);
  DrawMessageWindow(window, kScreenBase, kScreenScene);
  WaitForEffect();
  const bool ended = RunFade(start, duration, [](int p) {
    CBuffer front, clean, scene;
    ScreenView(g_pVsFront, &front);
    ScreenView(g_pVsClean, &clean);
    ScreenView(g_pVsScene, &scene);
    CopyBufferRect(&front, 0, 0, kVsWidth, kVsHeight, &clean, 0, 0);
    BlendBlit(&front, 0, 0, kVsWidth, kVsHeight, &scene, 0, 0, p);
  });
  if (!ended) {
    ReleaseFadeWait();
    return;
  }
  CopyWhole(g_pVsScene, g_pVsFront);
  ComposeScene(0);
  CopyWhole(g_pVsScene, g_pVsClean);
  FinishFade();
}

void CmdWndOff() {
  CMsgWindow* window = RequireMsgWindow(kNoWindow);
  if (!window || window->m_nShown != kShown) return;
  window->m_nShown = kNotShown;
  const int32_t duration = ArgAsInt(0);
  if (duration == 0) {
    CopyWhole(g_pVsBase, g_pVsFront);
    DrawOverlays(g_pVsFront, 0);
    PutWholePicture();
    return;
  }
  const uint32_t start = AppFrame().Now();
  CopyWhole(g_pVsFront, g_pVsClean);
  ComposeScene(0);
  WaitForEffect();
  const bool ended = RunFade(start, duration, [](int p) {
    CBuffer front, clean, scene;
    ScreenView(g_pVsFront, &front);
    ScreenView(g_pVsClean, &clean);
    ScreenView(g_pVsScene, &scene);
    AlphaFade(&front, &clean, &scene, static_cast<float>(p) / 256.0f);
  });
  if (!ended) {
    ReleaseFadeWait();
    return;
  }
  // The picture without the window, also when the fade ended before its last step.
  CopyWhole(g_pVsScene, g_pVsFront);
  CopyWhole(g_pVsScene, g_pVsClean);
  FinishFade();
}
