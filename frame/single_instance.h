// The lock that keeps a second copy of the game from starting.
#pragma once
#include "platform/system/system.h"

// 1 with the held lock in *out; 0 when another instance runs, and 0 after an
// error box when no lock could be made.
int AcquireSingleInstance(plat::SingleInstance** out);
