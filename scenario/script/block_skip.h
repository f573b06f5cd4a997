// The caret directives' words and the skipping of a block of lines to the
// directive that closes it.
#pragma once
#include "scenario/script/var_list.h"

extern const char* const g_aDirectives[24];  // 23 words ended by ""

enum BlockKind { BLOCK_IF, BLOCK_SW, BLOCK_WH, BLOCK_FOR, BLOCK_DO, BLOCK_MACRO };

// Moves *line (a node of a line list) to the directive line that closes the
// block, passing over nested blocks of the same kind; for an if block with
// stop_at_else, also to an else or elif of this block. Returns 1, or 0 with
// *line null when the list ends first.
int SkipBlock(CVarNode** line, BlockKind kind, int stop_at_else);
