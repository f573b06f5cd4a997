/*
 * Runs modal waits paced by the core's tick clock. WaitTicks pumps the window on every pass. Only
 * after more than 32 ms since core->m_dwLastTick does it ask `reached`, advance that time, update
 * the frame, present and count a tick.
 */
#include "scenario/message/tick_wait.h"

#include "frame/app_frame.h"
#include "frame/key_manager.h"
#include "graphics/screen/window_present.h"
#include "scenario/core_state.h"
#include "scenario/message/msg_system.h"

namespace {

constexpr uint32_t kTickMs = 32;

}  // namespace

bool CtrlHeld() {
  CKeyManager* keys = AppFrame().m_pKeyManager;
  POINT pt;
  return keys && keys->IsPressed(KEY_CTRL, &pt);
}

int WaitTicks(const std::function<bool()>& reached, int flags) {
  CCoreState* core = CoreState();
  if (!core) return 1;
  CAppFrame& app = AppFrame();
  for (int ticks = 0; ticks < kTickWaitMaxTicks;) {
    if (!app.PumpOnce()) return 0;
    if ((flags & TICKWAIT_ABORT_STOPS) && core->m_bAbortStep) return 0;
    if ((flags & TICKWAIT_CTRL_ENDS) && CtrlHeld()) return 1;
    const uint32_t now = app.Now();
    // Unsigned subtraction keeps the interval right when the clock wraps.
    if (now - core->m_dwLastTick <= kTickMs) continue;
    if (reached()) return 1;
    core->m_dwLastTick = now;
    FrameUpdate();
    PresentStretched(nullptr, nullptr);
    ++ticks;
  }
  return 1;
}
