#include "scenario/macro_call.h"

#include <cstdlib>
#include <type_traits>

#include "scenario/text_buffer.h"

namespace {

// The child context with a node standing before the macro's line 1, so a
// call steps through its lines exactly as the root steps through the file.
struct MacroCall {
  CScriptContext ctx;
  CVarNode lineZero;
};
static_assert(std::is_standard_layout_v<MacroCall>, "the context is the call's first member");

void FreeCall(CScriptContext* ctx) {
  while (ctx) {
    CScriptContext* child = ctx->m_pChild;
    VarListFree(&ctx->m_pVars);
    VarListFree(&ctx->m_pStack);
    std::free(reinterpret_cast<MacroCall*>(ctx));
    ctx = child;
  }
}

}  // namespace

CScriptContext* StartMacroCall(CScriptContext* caller, CVarNode* macro) {
  auto* call = static_cast<MacroCall*>(std::calloc(1, sizeof(MacroCall)));
  if (!call) return nullptr;
  call->lineZero.m_nType = VT_LIST;  // no text: never run
  call->lineZero.m_pNext = macro->m_pList;
  call->ctx.m_pRead = g_pTextBuf;
  call->ctx.m_pTextStart = g_pTextBuf;
  call->ctx.m_pLineNode = &call->lineZero;
  FreeCall(caller->m_pChild);
  caller->m_pChild = &call->ctx;
  return &call->ctx;
}

CScriptContext* CallerOf(CScriptContext* ctx) {
  for (CScriptContext* c = &g_ScriptRoot; c; c = c->m_pChild)
    if (c->m_pChild == ctx) return c;
  return nullptr;
}

void EndMacroCall(CScriptContext* ctx) {
  CScriptContext* caller = CallerOf(ctx);
  if (!caller) return;
  caller->m_pChild = nullptr;
  FreeCall(ctx);
}

void EndAllMacroCalls() {
  FreeCall(g_ScriptRoot.m_pChild);
  g_ScriptRoot.m_pChild = nullptr;
}

CVarNode* MacroLineZero(CScriptContext* ctx) {
  if (ctx == &g_ScriptRoot) return nullptr;
  return &reinterpret_cast<MacroCall*>(ctx)->lineZero;
}
