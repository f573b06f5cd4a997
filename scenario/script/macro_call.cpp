#include "scenario/script/macro_call.h"

#include <cstdlib>
#include <type_traits>

#include "scenario/script/interpreter.h"
#include "scenario/text/text_buffer.h"

namespace {

// The child context with a node standing before the macro's line 1, so a
// call steps through its lines exactly as the root steps through the file.
// Each call knows its caller and its depth, so neither needs a walk from the
// root.
struct MacroCall {
  CScriptContext ctx;
  CVarNode lineZero;
  CScriptContext* caller;
  int depth;
};
static_assert(std::is_standard_layout_v<MacroCall>, "the context is the call's first member");

MacroCall* CallOf(CScriptContext* ctx) { return reinterpret_cast<MacroCall*>(ctx); }

// The innermost call; stands only while the root has a call (a root that was
// reset has none, whatever this still points at).
CScriptContext* s_pDeepest = &g_ScriptRoot;

void FreeCall(CScriptContext* ctx) {
  while (ctx) {
    CScriptContext* child = ctx->m_pChild;
    VarListFree(&ctx->m_pVars);
    VarListFree(&ctx->m_pStack);
    std::free(CallOf(ctx));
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
  call->caller = caller;
  call->depth = MacroCallDepth(caller) + 1;
  FreeCall(caller->m_pChild);
  caller->m_pChild = &call->ctx;
  s_pDeepest = &call->ctx;
  return &call->ctx;
}

CScriptContext* CallerOf(CScriptContext* ctx) {
  return ctx == &g_ScriptRoot ? nullptr : CallOf(ctx)->caller;
}

int MacroCallDepth(CScriptContext* ctx) { return ctx == &g_ScriptRoot ? 0 : CallOf(ctx)->depth; }

CScriptContext* DeepestContext() { return g_ScriptRoot.m_pChild ? s_pDeepest : &g_ScriptRoot; }

void EndMacroCall(CScriptContext* ctx) {
  CScriptContext* caller = CallerOf(ctx);
  if (!caller) return;
  caller->m_pChild = nullptr;
  FreeCall(ctx);
  s_pDeepest = caller;
}

void EndAllMacroCalls() {
  FreeCall(g_ScriptRoot.m_pChild);
  g_ScriptRoot.m_pChild = nullptr;
  s_pDeepest = &g_ScriptRoot;
}

CVarNode* MacroLineZero(CScriptContext* ctx) {
  if (ctx == &g_ScriptRoot) return nullptr;
  return &CallOf(ctx)->lineZero;
}
