// Execution contexts of the script: the root one runs the loaded file, and a
// running macro call hangs a child context under the context that called it.
#pragma once
#include <cstdint>

#include "scenario/script/var_list.h"

struct CScriptContext {
  CVarNode* m_pStack;        // control stack (root only)
  CVarNode* m_pVars;         // variables; in the root the first is the result register "reg"
  char m_szFile[16];         // the loaded script file, at most 15 characters
  int32_t m_nLine;           // the line run last
  char* m_pTextStart;        // message text not yet gone to the log line
  char* m_pRead;             // read and write position in the text buffer
  CVarNode* m_pLineNode;     // the current line
  CVarNode* m_pReadMark;     // the read mark used last (root only)
  CScriptContext* m_pChild;  // the context of a running macro call, or null
};
// 48 bytes with 4-byte pointers; 80 with 8-byte ones.
static_assert(sizeof(CScriptContext) == 80, "CScriptContext layout");

extern CScriptContext g_ScriptRoot;

// A variable of the root list by exact name, or null.
inline CVarNode* FindRootVar(const char* name) { return VarListFind(&g_ScriptRoot.m_pVars, name); }
