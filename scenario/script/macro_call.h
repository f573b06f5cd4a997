// Macro calls: a child context under the calling context, running the
// macro's own lines numbered from 1.
#pragma once
#include "scenario/script/script_context.h"

// Hangs a call of `macro` (a node of g_pMacroList) under `caller`, in place
// of any call the caller had; its first step runs the macro's line 1. Null
// when memory runs out.
CScriptContext* StartMacroCall(CScriptContext* caller, CVarNode* macro);

// The context whose m_pChild is `ctx` (the root or a running call), or null
// for the root.
CScriptContext* CallerOf(CScriptContext* ctx);

// Calls open above `ctx`: 0 for the root, 1 for a call made by the root, ...
int MacroCallDepth(CScriptContext* ctx);

// Removes the call `ctx` (and any calls under it) from its caller.
void EndMacroCall(CScriptContext* ctx);

// Ends every macro call: the root runs on.
void EndAllMacroCalls();

// The node before line 1 of a call's lines (null for the root).
CVarNode* MacroLineZero(CScriptContext* ctx);
