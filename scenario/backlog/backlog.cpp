#include "scenario/backlog/backlog.h"

#include <cstdio>
#include <cstring>

#include "scenario/backlog/backlog_list.h"
#include "scenario/backlog/backlog_page.h"
#include "scenario/window/message_window.h"
#include "scenario/saved/settings.h"
#include "scenario/script/sjis_chars.h"
#include "scenario/text/text_layout.h"
#include "scenario/message/text_mode.h"

namespace {

// An '@' block keeps two spare bytes after its terminator: room for "\f".
void MarkPageEnd(CVarNode* entry) {
  char* text = VarText(entry);
  if (!EndsBacklogPage(text)) std::strcat(text, "\\f");
}

void UnmarkPageEnd(CVarNode* entry) {
  char* text = VarText(entry);
  if (EndsBacklogPage(text)) text[std::strlen(text) - 2] = '\0';
}

}  // namespace

bool EndsBacklogPage(const char* text) {
  // By characters: the second byte of a double-byte character may be '\'.
  const char* last = nullptr;
  const char* before = nullptr;
  for (const char* p = text; *p; p += SjisCharLen(p)) {
    before = last;
    last = p;
  }
  return before && last == before + 1 && *before == '\\' && (*last == 'f' || *last == 'F');
}

void AddBacklogEntry(const char* text) {
  ++g_nBacklogSeq;
  char name[16];
  std::snprintf(name, sizeof name, "%d", g_nBacklogSeq);
  // Appended first, the header filled in below: the list's index finds the
  // tail at once, and the entry before it is the new one's neighbour.
  CVarNode* entry = VarListAppend(name, &g_pBacklogList, VT_BACKLOG, text);
  CVarNode* last = entry ? entry->m_pPrev : VarListTail(g_pBacklogList);
  CBacklogEntry header{};
  header.nTextMode = g_nTextMode;
  const bool accumulates = g_nTextMode == 2;

  if (const CMsgWindow* record = g_pBacklogWnd) {
    CMsgWindow walk = *record;
    walk.m_nColumn = walk.m_nLine = 0;
    int hasText = 0;
    LayoutText(&walk, text, &hasText);
    int n = walk.m_nLine;
    n += accumulates ? (hasText ? 1 : 0) : 2;  // a message is followed by an empty line
    g_nBacklogLines += n;
    // Entries of different text modes never share a page.
    if (last && BacklogHeader(last)->nTextMode != g_nTextMode) g_nBacklogLines = record->m_nLinesPerPage + 2;

    header.x0 = record->m_nOriginX;
    header.x1 = header.x0 + (record->m_nCharGap + g_nFontWidth) * record->m_nCharsPerLine;
    const int h = record->m_nLineGap + g_nFontSize;
    const int oy = record->m_nOriginY;
    if (g_nBacklogLines - 1 > record->m_nLinesPerPage) {
      g_nBacklogLines = n;
      header.y0 = oy;
      header.y1 = accumulates ? oy + h * n : oy + h * (n - 1);
      if (last) MarkPageEnd(last);
    } else if (accumulates) {
      header.y1 = oy + h * g_nBacklogLines;
      header.y0 = header.y1 - h * n;
      if (EndsBacklogPage(text)) g_nBacklogLines = 0;
    } else {
      header.y1 = oy + h * g_nBacklogLines - h;
      header.y0 = oy + h * (g_nBacklogLines - n);
      if (last) UnmarkPageEnd(last);  // only the last entry of a page ends it
    }
  }
  std::memcpy(header.szVoice, g_szVoiceName, sizeof header.szVoice);
  header.szVoice[sizeof header.szVoice - 1] = '\0';
  std::memset(g_szVoiceName, 0, sizeof g_szVoiceName);
  if (entry) *BacklogHeader(entry) = header;
}
