// The records the engine start-up makes once for the run: the rule mask of
// the wipes and the backlog view's window record with its five buttons. The
// backlog view's arrive with the view.
#pragma once

struct CSprite;

// One record (entry 0): the mask of the rule dissolve, a 1024 x 600 one-byte
// plane with a 1024-byte palette, loaded by `ud` 2. Null outside the run.
extern CSprite** g_ppRuleMask;

// 1 made, 0 out of memory.
int CreateEngineRecords();
void FreeEngineRecords();
