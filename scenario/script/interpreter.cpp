/*
 * Runs script lines one step at a time: ScriptStep moves a context to its next line node, updates
 * its line number and text cursors, marks the line read, and hands the text to RunLine, which
 * picks a handler by the first byte. At the end of a macro body, the call ends and its caller
 * steps in the same call. Past the root's last line, a message is shown and the root is pointed at
 * the end mark.
 */
#include "scenario/script/interpreter.h"

#include "graphics/scene/redraw_region.h"
#include "scenario/core_state.h"
#include "scenario/script/directives.h"
#include "scenario/script/line_cursor.h"
#include "scenario/script/macro_call.h"
#include "scenario/window/message_window.h"
#include "scenario/saved/read_marks.h"
#include "scenario/script/script_error.h"
#include "scenario/script/sjis_chars.h"
#include "scenario/script/statements.h"
#include "scenario/text/text_buffer.h"

int g_nCmdCode = -1;

namespace {

bool IsAsciiAlnum(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

void RunLine(CScriptContext* ctx, const char* line) {
  const char c = line[0];
  // Shift-JIS lead bytes are tested before the switch, so a line starting with a double-byte
  // character runs as text.
  if (IsSjisLeadByte(c) || c == '[' || c == '\\' || c == '@') return RunTextLine(ctx, line);
  switch (c) {
    case '\0': return RunEmptyLine();
    case '$': return RunStringAssign(ctx, line);
    case '%': return RunIntAssign(ctx, line);
    case '/': return RunChoiceLine(line);
    case ':': return RunLabelLine(line);
    case '^': return RunDirective(ctx, line);
    default:
      if (IsAsciiAlnum(c)) RunCall(ctx, line);
      return;  // '!' and anything else: nothing happens
  }
}

}  // namespace

void SetStepAgain(int again) {
  if (CCoreState* core = CoreState()) core->m_bStepAgain = again;
}

bool ScriptEnded() { return g_ScriptRoot.m_pLineNode == ScriptEndMark(); }

void EndScript() {
  // Macro calls end first so that no macro context goes on stepping after the root reaches the end
  // mark.
  EndAllMacroCalls();
  g_ScriptRoot.m_pLineNode = ScriptEndMark();
  SetStepAgain(0);
}

void ScriptStep(CScriptContext* ctx) {
  // An ended root only clears the step-again flag, so that nothing runs until a script is loaded.
  if (ctx == &g_ScriptRoot && ScriptEnded()) return SetStepAgain(0);
  // A line may change anything the scene is drawn from.
  ForgetTickRedraw();
  SetStepAgain(1);
  // A context with no current node is treated as having no next line.
  CVarNode* next = ctx->m_pLineNode ? ctx->m_pLineNode->m_pNext : nullptr;
  if (!next) {
    if (CScriptContext* caller = CallerOf(ctx)) {
      // The macro's body is over: its caller goes on.
      EndMacroCall(ctx);
      return ScriptStep(caller);
    }
    ShowScriptErrorF(kCaptionDebug, u8"スクリプトの最後の行を越えました。\nスクリプトの実行を終了します。");
    return EndScript();
  }
  ++ctx->m_nLine;
  ctx->m_pLineNode = next;
  ctx->m_pRead = g_pTextBuf;
  if (g_pLogLine[0] == '\0') ctx->m_pTextStart = g_pTextBuf;
  MarkRead();
  // A line node that does not hold text runs as an empty line.
  RunLine(ctx, next->m_nType == VT_STRING ? VarText(next) : "");
}
