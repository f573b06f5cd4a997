// Read marks: for each block of the scenario (file, section, sub label) the
// highest line run in it, kept in readal.dat, so that read text can be skipped
// and shown as read.
#pragma once
#include <cstdint>

#include "scenario/script/var_list.h"

// '%' nodes keyed "file,section,sublabel".
extern CVarNode* g_pReadList;

// Records the root context's current line as read in its block.
void MarkRead();
// True when the current block has been run beyond `line` (uses the mark
// cached by the last MarkRead).
bool IsLineRead(int32_t line);

// MarkRead, then writes readal.dat.
void SaveReadFlags();
// Replaces the list with readal.dat's entries up to a zero word or the end of
// the file, or creates an empty file. A file that cannot be read or holds a
// damaged entry leaves the list as it was and is kept aside
// (KeepUnreadableFile) before the next write; one that ends inside an entry
// gives the whole entries before it, and is kept aside too.
void LoadReadFlags();
