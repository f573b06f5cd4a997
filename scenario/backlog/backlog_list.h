// The backlog's entries: '@' nodes named by the running sequence number, and
// the lines used on the backlog's current page.
#pragma once

#include "scenario/script/var_list.h"

extern CVarNode* g_pBacklogList;
extern int g_nBacklogSeq;
extern int g_nBacklogLines;

// Forgets every entry and the text shown since the last page: the list is
// freed, the counters are 0, the current window's cursor goes back to its
// origin at line and column 0, and g_pLogLine is empty.
void ClearBacklog();
