// The mask of the rule dissolve: entry 0 is a 1024 x 600 one-byte plane with
// a 1024-byte palette, loaded by the screen update and read by the wipes.
#pragma once

struct CSprite;

// Made and freed by the engine's start-up records; null outside the run.
extern CSprite** g_ppRuleMask;
