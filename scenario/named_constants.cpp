#include "scenario/named_constants.h"

CVarNode* g_pConstList = nullptr;
// Searched on every line: found through an index, not by walking.
static const bool s_bIndexed = VarListKeepIndex(&g_pConstList);
