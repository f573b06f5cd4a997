/*
 * Waits n frames of at least 15 ms each while pumping the window. A failed pump ends the wait at
 * once.
 */
#include "frame/app_frame.h"
#include "scenario/message/msg_system.h"

void WaitFrames(int n) {
  constexpr uint32_t kFrameMs = 15;
  CAppFrame& app = AppFrame();
  for (int i = 0; i < n; ++i) {
    const uint32_t start = app.Now();
    do {
      if (!app.PumpOnce()) return;
    } while (app.Now() - start < kFrameMs);
  }
}
