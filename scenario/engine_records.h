// The records the engine start-up makes once for the run: the rule mask of
// the wipes and the backlog view's window record with its five buttons. They
// arrive with the transitions and the backlog view; until then there is
// nothing to make or free.
#pragma once

// 1 made, 0 out of memory.
int CreateEngineRecords();
void FreeEngineRecords();
