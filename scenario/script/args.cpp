/*
 * Parses a command's parenthesised argument list into ten fixed buffers and a parallel array of
 * type codes. Each argument is a variable, a quoted string, a number literal or a named constant.
 * Numbers are stored as their four raw bytes and texts as NUL-terminated strings cut on character
 * boundaries. ParseArgs clears every slot first, so an argument that is not given reads as type 0
 * with zero bytes.
 */
#include "scenario/script/args.h"

#include "frame/sjis_text.h"
#include "scenario/script/named_constants.h"
#include "scenario/script/number_text.h"
#include "scenario/script/script_context.h"
#include "scenario/script/script_error.h"
#include "scenario/script/sjis_chars.h"
#include "scenario/script/token_reader.h"
#include "scenario/script/var_list.h"

namespace {

// Backing storage for g_apArg: kArgSize bytes per argument.
alignas(8) char s_ArgBuffers[kArgCount][kArgSize];

}  // namespace

char* const g_apArg[kArgCount] = {
    s_ArgBuffers[0], s_ArgBuffers[1], s_ArgBuffers[2], s_ArgBuffers[3], s_ArgBuffers[4],
    s_ArgBuffers[5], s_ArgBuffers[6], s_ArgBuffers[7], s_ArgBuffers[8], s_ArgBuffers[9],
};
int g_anArgType[kArgCount];

namespace {

bool IsValueType(uint8_t type) { return type == VT_INT || type == VT_FLOAT || type == VT_STRING; }

// A number also ends the buffer as a text after its four bytes, for the
// handlers that read a number variable given with '$'.
void StoreBits(char* buffer, const void* cell) {
  std::memcpy(buffer, cell, 4);
  buffer[4] = '\0';
}

// A value by its own type; texts are cut to the buffer on a character boundary.
void CopyValue(char* buffer, const CVarNode* node) {
  if (node->m_nType == VT_STRING)
    SjisCopy(buffer, kArgSize, static_cast<const char*>(node->m_pValue));
  else
    StoreBits(buffer, node->m_pValue);
}

// Stops on the CR of a CRLF pair or at the end, so the caller's cursor rests at the line break.
void SkipRestOfLine(const char** p) {
  while (**p != '\0' && !((*p)[0] == '\r' && (*p)[1] == '\n')) ++*p;
}

void ReadVariable(const char** p, char* buffer, int* type) {
  // The sign written becomes the type code. An undeclared or wrongly typed variable is reported
  // and leaves the buffer as ParseArgs cleared it, still typed by that sign.
  char sign = *(*p)++;
  char name[kTokenBufSize];
  FetchToken(p, name);
  *type = sign;
  const CVarNode* var = FindRootVar(name);
  if (!var)
    ShowScriptErrorF(kCaptionDebug, u8"引数リスト中の変数%c%sは宣言されていません。", sign, name);
  else if (!IsValueType(var->m_nType))
    ShowScriptErrorF(kCaptionDebug, u8"引数リスト中の変数%c%sの型が不正です。", sign, name);
  else
    CopyValue(buffer, var);
}

// 0 when parsing has to end.
bool ReadConstant(const char** p, char* buffer, int* type) {
  char name[kTokenBufSize];
  FetchToken(p, name);
  const CVarNode* constant = VarListFind(&g_pConstList, name);
  if (!constant) {
    ShowScriptErrorF(kCaptionDebug, u8"名前付き定数 %s は定義されていません。", name);
    return false;
  }
  if (!IsValueType(constant->m_nType)) {
    ShowScriptErrorF(kCaptionDebug, u8"名前付き定数 %s の値が不正です。", name);
    return false;
  }
  CopyValue(buffer, constant);
  *type = constant->m_nType;
  return true;
}

}  // namespace

void ParseArgs(char* const* args, const char** p, int* types) {
  for (int i = 0; i < kArgCount; ++i) {
    // Only the first four bytes are cleared, which is enough for both a zero number and an empty
    // text.
    std::memset(args[i], 0, 4);
    types[i] = 0;
  }
  SkipBlanks(p);
  // No parenthesis means no arguments; the cursor is left at the first non-blank.
  if (**p != '(') return;
  ++*p;
  int count = 0;
  for (;;) {
    SkipBlanks(p);
    char c = **p;
    // The text ending without ')' ends parsing with whatever slots were filled.
    if (c == '\0') return;
    if (c == ')') {
      ++*p;
      return;
    }
    // Commas only separate, and an empty argument takes no slot, so (1,,2) fills slots 0 and 1.
    if (c == ',') {
      ++*p;
      continue;
    }
    // An eleventh argument is reported, and the rest of the line is dropped so it is not run as
    // something else.
    if (count == kArgCount) {
      ShowScriptError(SjisText(u8"パラメータが多すぎます。以降のパラメータは捨てられます。"),
                      kCaptionDebug);
      SkipRestOfLine(p);
      return;
    }
    char* buffer = args[count];
    int* type = &types[count];
    ++count;
    if (c == '$' || c == '%' || c == '!') {
      ReadVariable(p, buffer, type);
    } else if (c == '"' || c == '\'') {
      ++*p;
      FetchString(p, buffer);
      *type = VT_STRING;
    } else if (c == '-' || c == '~' || (c >= '0' && c <= '9')) {
      // A leading '-' is taken off here and applied after the digits are parsed.
      bool negate = c == '-';
      if (negate) ++*p;
      char literal[kTokenBufSize];
      FetchNumber(p, literal);
      uint32_t value = static_cast<uint32_t>(ParseInt(literal, nullptr));
      // The negation is done in unsigned arithmetic, which cannot overflow; a value of 5 becomes
      // 0u - 5u, the bits of -5.
      if (negate) value = 0u - value;
      StoreBits(buffer, &value);
      *type = VT_INT;
    } else if (!ReadConstant(p, buffer, type)) {
      SkipRestOfLine(p);
      return;
    }
  }
}
