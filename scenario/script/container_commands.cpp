// Queue, stack and pool variables: a '*' root variable whose nested list
// holds the elements, each named after its kind.
#include "scenario/script/args.h"
#include "scenario/script/command_text.h"
#include "scenario/script/script_error.h"
#include "scenario/script/var_value.h"
#include "scenario/script/variable_commands.h"

namespace {

struct ContainerKind {
  const char* element;
  const char8_t* redeclared;
  const char8_t* initUndefined;
  const char8_t* undeclared;
};

constexpr ContainerKind kQueue = {"que", u8"キュー変数 %s が再宣言されました。",
                                  u8"キュー変数 %s の初期値を示す変数 %s は未定義です。",
                                  u8"キュー変数 %s が宣言されていません。"};
constexpr ContainerKind kStack = {"stack", u8"スタック変数 %s が再宣言されました。",
                                  u8"スタック変数 %s の初期値を示す変数 %s は未定義です。",
                                  u8"スタック変数 %s が宣言されていません。"};
constexpr ContainerKind kPool = {"pool", u8"プール変数 %s が再宣言されました。",
                                 u8"プール変数 %s の初期値を示す変数 %s は未定義です。", nullptr};

struct Element {
  uint8_t type = 0;
  const void* value = nullptr;
};

enum class ElementFrom { kNone, kValue, kMissingVariable };

// The element an argument gives: 's', 'i' and 'f' carry their value, as do
// '%' and '!' (a number, or a number variable's value: the argument parser
// has read it). '$' names a root variable, usually quoted, whose own type and
// value are taken.
ElementFrom ArgElement(int n, Element* out) {
  switch (g_anArgType[n]) {
    case 's': *out = {VT_STRING, ArgText(n)}; return ElementFrom::kValue;
    case 'i':
    case VT_INT: *out = {VT_INT, g_apArg[n]}; return ElementFrom::kValue;
    case 'f':
    case VT_FLOAT: *out = {VT_FLOAT, g_apArg[n]}; return ElementFrom::kValue;
    case VT_STRING: {
      CVarNode* var = FindRootVar(ArgText(n));
      if (!var || !VarValue(var)) return ElementFrom::kMissingVariable;
      *out = {var->m_nType, VarValue(var)};
      return ElementFrom::kValue;
    }
    default: return ElementFrom::kNone;
  }
}

void Declare(const ContainerKind& kind) {
  const char* p = CommandText();
  ParseArgs(g_apArg, &p, g_anArgType);
  const char* name = ArgText(0);
  if (!DeclarableName(name)) return;
  if (FindRootVar(name)) {
    ShowScriptErrorF(kCaptionDebug, kind.redeclared, name);
    return;
  }
  Element first;
  switch (ArgElement(1, &first)) {
    case ElementFrom::kNone: return;
    case ElementFrom::kMissingVariable:
      ShowScriptErrorF(kCaptionDebug, kind.initUndefined, name, ArgText(1));
      return;
    case ElementFrom::kValue: break;
  }
  if (CVarNode* var = VarListAppend(name, &g_ScriptRoot.m_pVars, VT_LIST, nullptr))
    VarListAppend(kind.element, &var->m_pList, first.type, first.value);
}

// The container named by argument 0, or null after the message. A variable
// that is not a container counts as undeclared.
CVarNode* FindContainer(const ContainerKind& kind) {
  const char* p = CommandText();
  ParseArgs(g_apArg, &p, g_anArgType);
  CVarNode* var = FindRootVar(ArgText(0));
  if (var && var->m_nType == VT_LIST) return var;
  ShowScriptErrorF(kCaptionDebug, kind.undeclared, ArgText(0));
  return nullptr;
}

void Append(const ContainerKind& kind) {
  CVarNode* var = FindContainer(kind);
  if (!var) return;
  for (int n = 1; n < kArgCount && g_anArgType[n] != 0; ++n) {
    Element element;
    switch (ArgElement(n, &element)) {
      case ElementFrom::kNone: break;
      case ElementFrom::kMissingVariable:
        ShowScriptErrorF(kCaptionDebug, u8"変数 %s が宣言されていません。", ArgText(n));
        return;
      case ElementFrom::kValue:
        VarListAppend(kind.element, &var->m_pList, element.type, element.value);
        break;
    }
  }
}

// Moves the first (queue order) or last (stack order) element into the
// result register; an empty container leaves it alone.
void Take(const ContainerKind& kind, bool first) {
  CVarNode* var = FindContainer(kind);
  if (!var || !var->m_pList) return;
  CVarNode* element = first ? var->m_pList : VarListTail(var->m_pList);
  SetResult(element->m_nType, VarValue(element));
  VarListRemove(element->m_pPrev ? &element : &var->m_pList);
}

}  // namespace

void VarCmdQue() { Declare(kQueue); }
void VarCmdStack() { Declare(kStack); }
void VarCmdPool() { Declare(kPool); }
void VarCmdEnque() { Append(kQueue); }
void VarCmdPush() { Append(kStack); }
void VarCmdDeque() { Take(kQueue, true); }
void VarCmdPop() { Take(kStack, false); }
