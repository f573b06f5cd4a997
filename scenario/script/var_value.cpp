/*
 * Reads and replaces the typed value blocks of variable nodes, and writes the result register, the
 * first root variable. New blocks are built by VarListAppend on a throwaway list and then swapped
 * in.
 */
#include "scenario/script/var_value.h"

#include <utility>

#include "scenario/script/script_context.h"

const void* VarValue(CVarNode* node) {
  switch (node->m_nType) {
    case VT_INT:
    case VT_FLOAT: return node->m_pValue;
    case VT_STRING: return VarText(node);
    default: return nullptr;
  }
}

bool SetVarValue(CVarNode* node, uint8_t type, const void* value) {
  // A scratch node makes the block exactly as the list would.
  CVarNode* scratch = nullptr;
  if (!VarListAppend("", &scratch, type, value)) return false;
  std::swap(node->m_nType, scratch->m_nType);
  std::swap(node->m_pValue, scratch->m_pValue);
  // After the swaps, the scratch node owns the old type and block, so freeing it releases them.
  VarListFree(&scratch);
  return true;
}

void SetResult(uint8_t type, const void* value) {
  if (CVarNode* reg = g_ScriptRoot.m_pVars) SetVarValue(reg, type, value);
}

void SetResultInt(int32_t value) { SetResult(VT_INT, &value); }
