/*
 * Holds the backlog view's shown page and hovered entry, both initially empty.
 */
#include "scenario/backlog/backlog_page.h"

CVarNode* g_pBacklogPage = nullptr;
int g_nBacklogHoverLine = -1;
