#include "scenario/script/line_cursor.h"

#include <cstdlib>

#include "scenario/script/macro_call.h"
#include "scenario/script/script_file.h"

namespace {

CVarNode s_EndMark{};

// Macro bodies are short and have no index: walk forward.
CVarNode* Walk(CVarNode* node, int from, int to) {
  for (; node && from < to; ++from) node = node->m_pNext;
  return node;
}

}  // namespace

int LineNumberOf(const CVarNode* node) { return std::atoi(node->m_szName); }

void SetCurrentLine(CScriptContext* ctx, CVarNode* node) {
  ctx->m_pLineNode = node;
  ctx->m_nLine = LineNumberOf(node);
}

bool GoToLine(CScriptContext* ctx, int n) {
  CVarNode* node = nullptr;
  if (CVarNode* zero = MacroLineZero(ctx)) {
    // A body's first line has no previous node: walk from line 0.
    CVarNode* cur = ctx->m_pLineNode;
    if (n == 0) node = zero;
    else if (cur && n >= ctx->m_nLine) node = Walk(cur, ctx->m_nLine, n);
    else node = Walk(zero, 0, n);
  } else {
    node = FileLine(n);
  }
  if (!node) return false;
  ctx->m_pLineNode = node;
  ctx->m_nLine = n;
  return true;
}

CVarNode* ScriptEndMark() { return &s_EndMark; }
