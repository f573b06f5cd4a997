// The `global` command: reads or writes a global variable, leaving the old
// value in the result register.
#include <cstring>
#include <string>

#include "frame/sjis_text.h"
#include "scenario/script/command_text.h"
#include "scenario/saved/global_vars.h"
#include "scenario/script/script_error.h"
#include "scenario/script/sjis_chars.h"
#include "scenario/script/var_value.h"
#include "scenario/script/variable_commands.h"

namespace {

// A value of one of the three types; `decide` is the integer that chooses
// between reading (-1) and writing. A text never sets it, so it counts as 0.
struct GlobalValue {
  uint8_t type = 0;
  uint32_t bits = 0;
  std::string text;
  int32_t decide = 0;
  const void* Address() const { return type == VT_STRING ? static_cast<const void*>(text.c_str()) : &bits; }
};

// A root variable of the given type named after the sign, or null after the message.
CVarNode* ArgumentVariable(const char** p, uint8_t type) {
  ++*p;
  char name[kTokenBufSize];
  FetchToken(p, name);
  CVarNode* var = FindRootVar(name);
  if (var && var->m_nType == type) return var;
  ShowScriptError(SjisText(u8"globalコマンドの引数変数が存在しません。"), kCaptionDebug);
  return nullptr;
}

// False, after the message, when a text global is given a number other than
// -1: a text global is read as a number global is, by -1, and written by a
// quoted text or a text variable only.
bool ReadValue(const char** p, const char* name, GlobalValue* v) {
  SkipBlanks(p);
  if (v->type == VT_STRING && **p == '"') {
    char text[kTokenBufSize];
    ++*p;
    FetchString(p, text);
    v->text = text;
    return true;
  }
  if (v->type == VT_STRING && **p == '$') {
    if (CVarNode* var = ArgumentVariable(p, VT_STRING)) v->text = VarText(var);
    return true;
  }
  const char* given = *p;
  // A float takes a literal's integer digits, or an int variable's bits.
  int32_t number = 0;
  if (**p == '%') {
    if (CVarNode* var = ArgumentVariable(p, VT_INT)) number = VarInt(var);
    std::memcpy(&v->bits, &number, 4);
  } else {
    number = ReadIntLiteral(p);
    const float real = static_cast<float>(number);
    if (v->type == VT_FLOAT)
      std::memcpy(&v->bits, &real, 4);
    else
      std::memcpy(&v->bits, &number, 4);
  }
  v->decide = number;
  if (v->type != VT_STRING || number == -1) return true;
  const std::string shown(given, std::strcspn(given, ")"));
  ShowScriptErrorF(kCaptionDebug, u8"文字列のグローバル変数 $%s に値 %s は書き込めません。", name, shown.c_str());
  return false;
}

// The global's value as the sign reads it: numbers share their four bytes, a
// text read as a number gives its first four bytes, a number read as a text
// the four bytes of its cell.
void ReadAs(CVarNode* global, uint8_t type) {
  uint8_t cell[5] = {};
  if (global->m_nType == VT_STRING)
    std::strncpy(reinterpret_cast<char*>(cell), VarText(global), 4);
  else if (global->m_nType == VT_INT || global->m_nType == VT_FLOAT)
    std::memcpy(cell, global->m_pValue, 4);
  if (type == global->m_nType)
    SetResult(type, VarValue(global));
  else
    SetResult(type, cell);
}

}  // namespace

void SetGlobalVar(const char* p) {
  SkipBlanks(&p);
  const char sign = *p;
  const bool typed = sign == VT_INT || sign == VT_STRING || sign == VT_FLOAT;
  // A sign of another kind is taken as the sign all the same and shown with
  // the name; a name that starts at once has none.
  const char* signAt = p;
  if (*p && *p != ')' && *p != ',' && !IsTokenChar(*p) && !IsSjisLeadByte(*p)) ++p;
  char name[kTokenBufSize];
  FetchToken(&p, name);
  if (*p != ')' && *p != ',') return;
  const bool hasValue = *p++ == ',';
  if (!typed) {
    const std::string shown = std::string(signAt, size_t(p - 1 - signAt));
    ShowScriptErrorF(kCaptionDebug, u8"グローバル変数%sの宣言に型識別子がありません。", shown.c_str());
    return;
  }
  if (!DeclarableName(name)) return;
  GlobalValue value;
  value.type = static_cast<uint8_t>(sign);
  if (hasValue && !ReadValue(&p, name, &value)) return;
  CVarNode* global = VarListFind(&g_pGlobalVarList, name);
  if (value.decide == -1) {
    if (global)
      ReadAs(global, value.type);
    else
      SetResultInt(-1);
    return;
  }
  if (global) {
    SetResult(global->m_nType, VarValue(global));
    SetVarValue(global, value.type, value.Address());
  } else {
    VarListAppend(name, &g_pGlobalVarList, value.type, value.Address());
    SetResultInt(-1);
  }
  SaveGlobalVars();
}

void VarCmdGlobal() {
  const char* p = CommandText();
  SkipBlanks(&p);
  if (*p == '(') SetGlobalVar(p + 1);
}
