#include "scenario/backlog/backlog_list.h"

#include "scenario/window/message_window.h"

CVarNode* g_pBacklogList = nullptr;
// Every message appends to it for the whole run.
static const bool s_bIndexed = VarListKeepIndex(&g_pBacklogList);
int g_nBacklogSeq = 0;
int g_nBacklogLines = 0;

void ClearBacklog() {
  VarListFree(&g_pBacklogList);
  g_nBacklogLines = 0;
  g_nBacklogSeq = 0;
  if (CMsgWindow* window = CurrentMsgWindow()) ResetTextPosition(window);
  g_pLogLine[0] = '\0';
}
