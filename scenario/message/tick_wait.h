// The modal wait of the commands that let the picture move on before they
// finish (an animation reaching a frame, a wave dying down): the window keeps
// pumping, and every tick of the 30 Hz clock runs the frame update and the
// stretched present.
#pragma once
#include <functional>

enum : int {
  TICKWAIT_ABORT_STOPS = 0x1,  // the core's abort of the step stops the wait
  TICKWAIT_CTRL_ENDS = 0x2,    // the skip key held ends the wait
};

// Whether the skip key (Ctrl) is held now.
bool CtrlHeld();

// At most this many ticks are waited for.
constexpr int kTickWaitMaxTicks = 151;

// Waits until `reached` answers true at a tick, the ticks run out or (with
// TICKWAIT_CTRL_ENDS) Ctrl is held: 1. The window gone, or the step aborted
// with TICKWAIT_ABORT_STOPS: 0. Without a core there is nothing to wait for: 1.
int WaitTicks(const std::function<bool()>& reached, int flags);
