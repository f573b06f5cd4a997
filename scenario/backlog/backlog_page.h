// The backlog entry's header, the page the backlog view shows, and the
// voiced entry under the cursor on it.
#pragma once
#include <cstddef>
#include <cstdint>

#include "scenario/script/var_list.h"

// The header of an '@' node's value block; the entry's text follows it.
struct CBacklogEntry {
  int32_t x0, y0, x1, y1;  // the entry's rectangle on its page, picture coordinates
  int32_t nTextMode;       // g_nTextMode when the entry was added
  char szVoice[32];        // the voice file name, empty without a voice
};
static_assert(sizeof(CBacklogEntry) == kBacklogHeaderSize, "CBacklogEntry layout");

inline CBacklogEntry* BacklogHeader(CVarNode* node) { return static_cast<CBacklogEntry*>(node->m_pValue); }

// The cursor strictly inside the entry's rectangle: its edges are outside.
inline bool CursorInEntry(const CBacklogEntry& e, int x, int y) {
  return x > e.x0 && x < e.x1 && y > e.y0 && y < e.y1;
}

// The first entry of the page shown; null while the backlog view is closed.
extern CVarNode* g_pBacklogPage;
// The index on the page of the voiced entry under the cursor, -1 none; set
// each time the page is drawn.
extern int g_nBacklogHoverLine;
