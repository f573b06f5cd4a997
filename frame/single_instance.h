// The lock that keeps a second copy of the game from starting.
#pragma once
#include "platform/system.h"

// 1 with the held lock in *out, 0 when another instance runs.
int AcquireSingleInstance(plat::SingleInstance** out);
