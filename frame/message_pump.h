// One pass of a message loop with the program's pacing.
#pragma once
#include <cstdint>

// Takes and dispatches at most one message, then sleeps 30 ms while the program
// has no active window, 0 ms when the pass took more than 33 ms since
// *lastPass, else 1 ms; *lastPass becomes the time after the sleep.
void PumpOneMessage(uint32_t* lastPass);
