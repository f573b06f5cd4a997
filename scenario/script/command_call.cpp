// Label lines, and command or macro calls.
#include <cstring>

#include "scenario/script/args.h"
#include "scenario/commands/command_table.h"
#include "scenario/script/directives.h"
#include "scenario/script/interpreter.h"
#include "scenario/script/macro_call.h"
#include "scenario/script/script_error.h"
#include "scenario/script/script_file.h"
#include "scenario/script/script_position.h"
#include "scenario/script/sjis_chars.h"
#include "scenario/script/statements.h"
#include "scenario/text/text_buffer.h"
#include "scenario/script/token_reader.h"

void RunLabelLine(const char* line) {
  if (line[1] == ':') return;  // a section label: running goes on into the section
  SjisCopy(g_szSubLabel, sizeof g_szSubLabel, line + 1);
}

void RunCall(CScriptContext* ctx, const char* line) {
  const char* p = line;
  char keyword[kTokenBufSize];
  int stop = 0;
  g_nCmdCode = LookupCommand(&p, keyword, &stop);
  if (stop) SetStepAgain(0);
  const int code = g_nCmdCode;
  if (code >= kFirstScriptCommand) {
    ParseArgs(g_apArg, &p, g_anArgType);
    if (CommandHandler handler = g_apfnCommand[code]) handler();
  } else if (code >= 0) {
    // The variable commands read the rest of the line themselves.
    SjisCopy(g_pTextBuf, kTextBufSize, p);
    ctx->m_pRead = g_pTextBuf;
    g_ScriptRoot.m_pRead = g_pTextBuf;
    if (CommandHandler handler = g_apfnCommand[code]) handler();
  } else {
    // Macro names may hold double-byte characters, which no keyword does.
    p = line;
    FetchToken(&p, keyword);
    CVarNode* macro = VarListFind(&g_pMacroList, keyword);
    if (!macro) return;
    // Calls nest as deep as jsb and gsb do.
    if (MacroCallDepth(ctx) < kMaxCallDepth) StartMacroCall(ctx, macro);
    else
      ShowScriptErrorF(u8"スクリプトエラー", u8"マクロ %s の呼び出しが %d 段を越えました。", keyword,
                       kMaxCallDepth);
  }
}
