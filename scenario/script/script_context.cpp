#include "scenario/script/script_context.h"

CScriptContext g_ScriptRoot{};
// Searched on every line: found through an index, not by walking.
static const bool s_bIndexed = VarListKeepIndex(&g_ScriptRoot.m_pVars);
