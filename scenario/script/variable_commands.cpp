/*
 * Runs the script's variable commands, each reading its arguments from CommandText().
 * RegisterVariableCommands installs them in g_apfnCommand. Declarations check names with
 * DeclarableName and append typed nodes to the root list g_ScriptRoot.m_pVars. Problems are shown
 * to the author through ShowScriptErrorF.
 */
#include "scenario/script/variable_commands.h"

#include <cstring>

#include "scenario/script/args.h"
#include "scenario/commands/command_table.h"
#include "scenario/script/command_text.h"
#include "scenario/script/number_text.h"
#include "scenario/script/script_context.h"
#include "scenario/script/script_error.h"
#include "scenario/script/token_reader.h"

namespace {

void VarCmdNop() {}

}  // namespace

bool DeclarableName(const char* name) {
  // Staying below kVarNameSize leaves room for the terminator, so the longest name accepted is
  // kVarNameSize - 1 bytes, the figure the message reports.
  if (std::strlen(name) < kVarNameSize) return true;
  ShowScriptErrorF(kCaptionDebug, u8"変数名 %s は長すぎます。変数名は %d バイトまでです。", name,
                   static_cast<int>(kVarNameSize - 1));
  return false;
}

void RegisterVariableCommands() {
  // Every low code first gets the no-op, and the lines below then overwrite the codes that have
  // commands.
  for (int code = 0; code < kFirstScriptCommand; ++code) g_apfnCommand[code] = VarCmdNop;
  g_apfnCommand[CMD_DEBUG] = VarCmdDebug;
  g_apfnCommand[CMD_DEF] = VarCmdDef;
  g_apfnCommand[CMD_VAR] = VarCmdVar;
  g_apfnCommand[CMD_ARRAY] = VarCmdArray;
  g_apfnCommand[CMD_QUE] = VarCmdQue;
  g_apfnCommand[CMD_STACK] = VarCmdStack;
  g_apfnCommand[CMD_POOL] = VarCmdPool;
  g_apfnCommand[CMD_ENQUE] = VarCmdEnque;
  g_apfnCommand[CMD_DEQUE] = VarCmdDeque;
  g_apfnCommand[CMD_PUSH] = VarCmdPush;
  g_apfnCommand[CMD_POP] = VarCmdPop;
  g_apfnCommand[CMD_GLOBAL] = VarCmdGlobal;
}

void VarCmdDebug() {
  constexpr char8_t kCaption[] = u8"debugコマンド実行";
  const CVarNode* dbg = FindRootVar("dbg");
  const char* p = CommandText();
  // The command stays silent unless the root variable "dbg" exists, is an integer and is nonzero,
  // and the text opens with '('. A "dbg" of any other type also silences it.
  if (!dbg || dbg->m_nType != VT_INT || *static_cast<const int32_t*>(dbg->m_pValue) == 0 || *p != '(')
    return;
  ++p;
  SkipBlanks(&p);
  char text[kTokenBufSize];
  const char c = *p;
  // A type sign introduces a variable name and a quote introduces a literal string; anything else
  // is read as an integer literal.
  if (c == '!' || c == '$' || c == '%') {
    ++p;
    FetchToken(&p, text);
    CVarNode* var = FindRootVar(text);
    if (!var) {
      ShowScriptErrorF(kCaption, u8"変数 %s は宣言されていません。", text);
      return;
    }
    switch (var->m_nType) {
      case VT_INT: ShowScriptErrorF(kCaption, u8"整数変数 %s の値は %d です。", text, VarInt(var)); break;
      case VT_STRING:
        ShowScriptErrorF(kCaption, u8"文字列変数 %s の値は %s です。", text, VarText(var));
        break;
      case VT_FLOAT:
        ShowScriptErrorF(kCaption, u8"整数変数 %s の値は %f です。", text,
                         static_cast<double>(VarFloat(var)));
        break;
      default: ShowScriptErrorF(kCaption, u8"%s は表示できません。", text); break;
    }
  } else if (c == '"') {
    ++p;
    FetchString(&p, text);
    ShowScriptError(text, kCaption);
  } else {
    ShowScriptErrorF(kCaption, u8"%d", ReadIntLiteral(&p));
  }
}

void VarCmdDef() {
  const char* p = CommandText();
  char name[kTokenBufSize];
  FetchToken(&p, name);
  if (!DeclarableName(name)) return;
  // A name already in the root list, whether constant or variable, is refused, so each constant is
  // declared once.
  if (FindRootVar(name)) {
    ShowScriptErrorF(kCaptionDebug, u8"定数 %s が再宣言されているか、同じ名前の変数が存在します。", name);
    return;
  }
  SkipBlanks(&p);
  if (*p == '"') {
    char text[kTokenBufSize];
    ++p;
    FetchString(&p, text);
    VarListAppend(name, &g_ScriptRoot.m_pVars, VT_STRING, text);
  } else {
    const int32_t value = ReadIntLiteral(&p);
    VarListAppend(name, &g_ScriptRoot.m_pVars, VT_INT, &value);
  }
}

void VarCmdVar() {
  const char* p = CommandText();
  // Declarations are comma-separated. For example, "%a, $b" gives integer a = 0 and empty string
  // b. Each pass takes one sign character and then a name.
  for (SkipBlanks(&p); *p != '\0'; SkipBlanks(&p)) {
    const char sign = *p++;
    char name[kTokenBufSize];
    FetchToken(&p, name);
    // The new node follows the old one, which stays the one found.
    if (FindRootVar(name)) ShowScriptErrorF(kCaptionDebug, u8"変数 %s が再宣言されました。", name);
    const int32_t zero = 0;
    const float zero_float = 0.0f;
    // Only a typed name is length-checked. A bad sign skips that check and is reported by the
    // default case instead, declaring nothing.
    const bool typed = sign == '%' || sign == '$' || sign == '!';
    if (typed && !DeclarableName(name)) {
      // Passing the comma keeps the loop moving on to the next declaration after a refused name.
      if (*p == ',') ++p;
      continue;
    }
    switch (sign) {
      case '%': VarListAppend(name, &g_ScriptRoot.m_pVars, VT_INT, &zero); break;
      case '$': VarListAppend(name, &g_ScriptRoot.m_pVars, VT_STRING, ""); break;
      case '!': VarListAppend(name, &g_ScriptRoot.m_pVars, VT_FLOAT, &zero_float); break;
      default:
        ShowScriptErrorF(kCaptionDebug, u8"変数%sの宣言に不正な識別子が使用されています。", name);
        break;
    }
    if (*p == ',') ++p;
  }
}

void VarCmdArray() {
  const char* p = CommandText();
  ParseArgs(g_apArg, &p, g_anArgType);
}
