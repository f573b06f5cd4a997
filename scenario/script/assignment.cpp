// String and integer assignments: $name op terms, %name op expression.
#include <climits>
#include <cstring>
#include <string>

#include "frame/error_box.h"
#include "frame/sjis_text.h"
#include "scenario/script/expr.h"
#include "scenario/script/named_constants.h"
#include "scenario/script/script_error.h"
#include "scenario/script/sjis_chars.h"
#include "scenario/script/statements.h"
#include "scenario/text/text_buffer.h"
#include "scenario/script/token_reader.h"
#include "scenario/script/var_value.h"

namespace {

// The target of an assignment: it must be declared with the assignment's type.
CVarNode* FindTarget(CScriptContext* ctx, char sign, const char* name) {
  // Looks in the running context's own variables first, then the root's.
  CVarNode* var = FindScriptVar(ctx, name);
  if (!var) {
    ShowScriptErrorF(kCaptionDebug, u8"変数 %c%s は宣言されていません。", sign, name);
    return nullptr;
  }
  // The variable's type code is compared with the sign character itself, so $ needs a text
  // variable and % an int one.
  if (var->m_nType != static_cast<uint8_t>(sign)) {
    ShowScriptErrorF(kCaptionDebug, u8"変数 %c%s の型が不正です。", sign, name);
    return nullptr;
  }
  return var;
}

// Appends within the buffer, cut on a character boundary.
void Append(char* out, size_t* len, const char* text) {
  *len += SjisCopy(out + *len, kTextBufSize - *len, text);
}

// The text of one term: $name, "literal" or the name of a text constant.
void AppendTerm(CScriptContext* ctx, const char** p, char* out, size_t* len) {
  // A term that yields no text, such as a missing variable, a non-text variable or an unknown
  // constant, adds nothing and raises no message.
  char token[kTokenBufSize];
  if (**p == '$') {
    ++*p;
    FetchToken(p, token);
    const CVarNode* var = FindScriptVar(ctx, token);
    if (var && var->m_nType == VT_STRING) Append(out, len, static_cast<const char*>(var->m_pValue));
  } else if (**p == '"') {
    ++*p;
    FetchString(p, token);
    Append(out, len, token);
  } else {
    FetchToken(p, token);
    const CVarNode* constant = VarListFind(&g_pConstList, token);
    if (constant && constant->m_nType == VT_STRING)
      Append(out, len, static_cast<const char*>(constant->m_pValue));
  }
}

// The result of a string assignment, built before the target changes.
char s_Result[kTextBufSize];

}  // namespace

// A non-root context's own variables shadow root variables of the same name; the root context
// looks only at the root list.
CVarNode* FindScriptVar(CScriptContext* ctx, const char* name) {
  if (ctx != &g_ScriptRoot)
    if (CVarNode* var = VarListFind(&ctx->m_pVars, name)) return var;
  return FindRootVar(name);
}

void RunStringAssign(CScriptContext* ctx, const char* line) {
  // Skips the leading '$'.
  const char* p = line + 1;
  char name[kTokenBufSize], op[kTokenBufSize];
  FetchToken(&p, name);
  CVarNode* target = FindTarget(ctx, '$', name);
  if (!target) return;
  FetchOperator(&p, op);
  const int code = FindKeyword(op, g_aOperators);
  // Only = and += apply to texts; any other operator leaves the variable unchanged without a
  // message.
  if (code != OP_ASSIGN && code != OP_ADD_ASSIGN) return;
  size_t len = 0;
  // For += the old text is copied in first. With a = "ab", $a += $a + "x" builds "ab" + "ab" + "x"
  // = "ababx" before a changes.
  if (code == OP_ADD_ASSIGN) Append(s_Result, &len, static_cast<const char*>(target->m_pValue));
  else s_Result[0] = '\0';
  // Terms keep being appended while the character right after a term is '+'.
  for (;;) {
    AppendTerm(ctx, &p, s_Result, &len);
    if (*p != '+') break;
    ++p;
  }
  // The target is set only after the whole result is built, so terms that read the target still
  // see its old text.
  SetVarValue(target, VT_STRING, s_Result);
}

void RunIntAssign(CScriptContext* ctx, const char* line) {
  const char* p = line + 1;
  char name[kTokenBufSize], op[kTokenBufSize];
  FetchToken(&p, name);
  CVarNode* target = FindTarget(ctx, '%', name);
  if (!target) return;
  FetchOperator(&p, op);
  const int code = FindKeyword(op, g_aOperators);
  // The right side is evaluated before the operator is checked, even for operators that then
  // change nothing.
  const int32_t value = EvalExpr(&p);
  int32_t& v = VarInt(target);
  // Unsigned arithmetic wraps where the signed form would overflow.
  auto u = [](int32_t x) { return static_cast<uint32_t>(x); };
  switch (code) {
    case OP_ASSIGN: v = value; break;
    // 2147483647 += 1 wraps to -2147483648 instead of overflowing.
    case OP_ADD_ASSIGN: v = static_cast<int32_t>(u(v) + u(value)); break;
    case OP_SUB_ASSIGN: v = static_cast<int32_t>(u(v) - u(value)); break;
    case OP_MUL_ASSIGN: v = static_cast<int32_t>(u(v) * u(value)); break;
    case OP_DIV_ASSIGN:
    case OP_MOD_ASSIGN:
      // Division or remainder by zero, and INT32_MIN / -1, are reported and leave the variable
      // unchanged.
      if (value == 0) {
        ShowScriptErrorF(kCaptionDebug, u8"変数 %%%s を 0 で割ることはできません。", name);
      } else if (code == OP_DIV_ASSIGN && v == INT32_MIN && value == -1) {
        ShowScriptErrorF(kCaptionDebug, u8"変数 %%%s の割り算の結果が整数の範囲を超えます。", name);
      } else {
        v = code == OP_DIV_ASSIGN ? WrapDiv(v, value) : WrapRem(v, value);
      }
      break;
    case OP_POW_ASSIGN: v = IntPower(v, value); break;
    case OP_AND_ASSIGN: v &= value; break;
    case OP_OR_ASSIGN: v |= value; break;
    case OP_XOR_ASSIGN: v ^= value; break;
    // The variable becomes the complement of the right side; its old value is not used.
    case OP_NOT_ASSIGN: v = ~value; break;
    // A comparison operator in an assignment is reported and changes nothing.
    case OP_EQ:
    case OP_NE:
    case OP_LE:
    case OP_GE:
    case OP_LT:
    case OP_GT: {
      std::string text = SjisText(u8"不正なオペレータ【") + op + SjisText(u8"】が指定されています。");
      ShowError(text.c_str());
      break;
    }
    default: break;  // operators without '=' and unknown ones change nothing
  }
}
