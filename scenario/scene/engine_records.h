// The records the engine start-up makes once for the run: the rule mask of
// the wipes and the backlog view's window record with its five buttons. The
// backlog view's arrive with the view.
#pragma once

#include "graphics/image/rule_mask.h"  // g_ppRuleMask, made here

// 1 made, 0 out of memory.
int CreateEngineRecords();
void FreeEngineRecords();
