// One pass of a message loop with the program's pacing.
#pragma once
#include <cstdint>

// Takes and dispatches at most one message, then sleeps 30 ms while the program
// has no active window, 0 ms when the pass took more than 33 ms since
// *lastPass, else 1 ms; *lastPass becomes the time after the sleep. With
// `idleMs` (nothing is due for that long), a pass that took no message waits
// up to that long for an event instead of the 1 ms.
void PumpOneMessage(uint32_t* lastPass, uint32_t idleMs = 0);
