/*
 * Evaluates integer expressions and single comparisons read from script text, advancing the
 * caller's pointer past what was read. ExprReader parses by recursive descent: Expression combines
 * + - & | ^ at one level, Term combines * / % and the backquote power, and Factor reads
 * parentheses, %int and !float root variables, and literals. So & | ^ bind as loosely as + and -.
 * EvalCondition picks a text or number comparison by the first character. Errors show a message
 * and evaluation goes on with a fallback value.
 */
#include "scenario/script/expr.h"

#include <algorithm>
#include <cstring>

#include "frame/sjis_text.h"
#include "scenario/script/number_text.h"
#include "scenario/script/script_context.h"
#include "scenario/script/script_error.h"
#include "scenario/script/token_reader.h"

// Entries follow the enum order, since the index the keyword lookup returns is used as the OP_
// code; the empty string ends the table.
const char* const g_aOperators[OP_COUNT + 1] = {
    "+=", "-=", "*=", "/=", "%=", "`=", "+", "-", "*", "/", "%", "`", "&=", "|=",
    "^=", "~=", "&", "|", "^", "~", "==", "!=", "<=", ">=", "<", ">", "=", "",
};

int32_t WrapDiv(int32_t a, int32_t b) {
  // Negating in unsigned avoids the overflow of INT32_MIN / -1: 0x80000000 negates to itself, and
  // 5 gives -5.
  if (b == -1) return static_cast<int32_t>(0u - static_cast<uint32_t>(a));
  return a / b;
}

// Any value modulo -1 is 0, and this skips the same overflowing division.
int32_t WrapRem(int32_t a, int32_t b) { return b == -1 ? 0 : a % b; }

int32_t TruncToInt(double value) {
  // The test is negated so that NaN, failing both comparisons, also lands here; e.g. 3e9 gives
  // INT32_MIN, while -2147483648.5 still converts.
  if (!(value > -2147483649.0 && value < 2147483648.0)) return INT32_MIN;
  return static_cast<int32_t>(value);
}

int32_t IntPower(int32_t a, int32_t b) {
  double base = a;
  double result = 1.0;
  // The magnitude is taken in unsigned so that b = INT32_MIN negates without overflow.
  uint32_t n = b < 0 ? 0u - static_cast<uint32_t>(b) : static_cast<uint32_t>(b);
  // For example, 3 to the 5th power: n=5 sets result 3 and base 9; n=2 sets base 81; n=1 sets
  // result 243.
  for (; n != 0; n >>= 1) {
    if (n & 1) result *= base;
    base *= base;
  }
  // For example, 2 to the -1 is 0.5, which truncates to 0; 0 to the -1 is infinity, which gives
  // INT32_MIN.
  if (b < 0) result = 1.0 / result;
  return TruncToInt(result);
}

namespace {

// The first four bytes of a variable's value, whatever its type: the sign
// written in the script says how they are read.
uint32_t ValueBits(const CVarNode* var) {
  uint32_t bits = 0;
  switch (var->m_nType) {
    case VT_INT:
    case VT_FLOAT:
    case VT_BACKLOG:
      std::memcpy(&bits, var->m_pValue, 4);
      break;
    case VT_STRING: {
      // The block holds the text and at least three more bytes.
      const char* text = static_cast<const char*>(var->m_pValue);
      std::memcpy(&bits, text, std::min<size_t>(4, std::strlen(text) + 3));
      break;
    }
    default:
      break;
  }
  return bits;
}

CVarNode* FindVarOrComplain(char sign, const char* name) {
  CVarNode* var = FindRootVar(name);
  if (!var) ShowScriptErrorF(kCaptionDebug, u8"変数 %c%s は宣言されていません。", sign, name);
  return var;
}

int32_t IntVarValue(const char* name) {
  const CVarNode* var = FindVarOrComplain('%', name);
  return var ? static_cast<int32_t>(ValueBits(var)) : 0;
}

float FloatVarValue(const char* name) {
  const CVarNode* var = FindVarOrComplain('!', name);
  float value = 0.0f;
  if (var) {
    uint32_t bits = ValueBits(var);
    // The bits are reinterpreted, not converted, so an int variable read with '!' gives the float
    // with the same bit pattern.
    std::memcpy(&value, &bits, 4);
  }
  return value;
}

int32_t LiteralValue(const char** p) {
  char literal[kTokenBufSize];
  FetchNumber(p, literal);
  return ParseInt(literal, nullptr);
}

// Nesting beyond this gives up on the expression rather than the stack.
constexpr int kMaxDepth = 200;

// Carries the depth of open parentheses and an abandoned flag through one expression, sharing the
// caller's text pointer.
class ExprReader {
 public:
  explicit ExprReader(const char** p) : m_p(p) {}

  int32_t Expression() {
    // Adding and subtracting in unsigned makes overflow wrap instead of being undefined.
    uint32_t value = static_cast<uint32_t>(Term());
    for (;;) {
      char op = **m_p;
      if (op != '+' && op != '-' && op != '&' && op != '|' && op != '^') break;
      ++*m_p;
      uint32_t rhs = static_cast<uint32_t>(Term());
      switch (op) {
        case '+': value += rhs; break;
        case '-': value = value - rhs; break;
        case '&': value &= rhs; break;
        case '|': value |= rhs; break;
        default: value ^= rhs; break;
      }
    }
    // Once abandoned, the whole expression is 0, even though outer levels kept combining values.
    return m_bAbandoned ? 0 : static_cast<int32_t>(value);
  }

 private:
  int32_t Term() {
    int32_t value = Factor();
    for (;;) {
      char op = **m_p;
      if (op != '*' && op != '/' && op != '%' && op != '`') break;
      ++*m_p;
      int32_t rhs = Factor();
      // Each division by zero shows a message unless the expression was already abandoned; / gives
      // 1 and % gives 0. For example, 7/0+2 gives 3.
      if ((op == '/' || op == '%') && rhs == 0) {
        if (!m_bAbandoned)
          ShowScriptError(SjisText(u8"式の記述に誤りがあります。正しい値は返りません。"),
                          u8"ゼロ除算エラー");
        value = op == '/' ? 1 : 0;
        continue;
      }
      switch (op) {
        case '*':
          value = static_cast<int32_t>(static_cast<uint32_t>(value) * static_cast<uint32_t>(rhs));
          break;
        case '/': value = WrapDiv(value, rhs); break;
        case '%': value = WrapRem(value, rhs); break;
        default: value = IntPower(value, rhs); break;
      }
    }
    return value;
  }

  int32_t Factor() {
    SkipBlanks(m_p);
    int32_t value = 0;
    char c = **m_p;
    char token[kTokenBufSize];
    if (c == '(') {
      ++*m_p;
      if (++m_nDepth > kMaxDepth) {
        Abandon();
        return 0;
      }
      value = Expression();
      --m_nDepth;
      if (**m_p == ')') {
        ++*m_p;
      } else if (!m_bAbandoned) {
        ShowScriptError(SjisText(u8"閉じカッコが見つかりません。"), u8"文法エラー");
        // Steps over the unexpected character, unless the line has ended, so parsing can continue.
        if (**m_p != '\0') ++*m_p;
      }
    } else if (c == '%' || c == '!') {
      ++*m_p;
      FetchToken(m_p, token);
      // A float variable truncates toward zero: 2.7 gives 2, and NaN gives INT32_MIN.
      value = c == '%' ? IntVarValue(token) : TruncToInt(FloatVarValue(token));
    } else if (c == '-' || c == '~' || (c >= '0' && c <= '9')) {
      value = LiteralValue(m_p);
    }
    // Anything else has no value: 0, and the pointer stays.
    SkipBlanks(m_p);
    return value;
  }

  // Too deep: one message, the rest of the line dropped, the value 0.
  void Abandon() {
    if (!m_bAbandoned)
      ShowScriptError(SjisText(u8"閉じカッコが見つかりません。"), u8"文法エラー");
    m_bAbandoned = true;
    *m_p += std::strlen(*m_p);
  }

  const char** m_p;
  int m_nDepth = 0;
  bool m_bAbandoned = false;
};

// A number operand of a condition.
struct Number {
  bool is_float = false;
  int32_t i = 0;
  float f = 0.0f;
  // An int goes through float first, so large ints lose precision against a float operand:
  // 16777217 compares as 16777216.
  double AsDouble() const { return is_float ? f : static_cast<float>(i); }
};

Number ReadNumberOperand(const char** p) {
  Number n;
  char token[kTokenBufSize];
  char c = **p;
  if (c == '%') {
    ++*p;
    FetchToken(p, token);
    n.i = IntVarValue(token);
  } else if (c == '!') {
    ++*p;
    FetchToken(p, token);
    n.is_float = true;
    n.f = FloatVarValue(token);
  } else if (c == '-' || c == '~' || (c >= '0' && c <= '9')) {
    n.i = LiteralValue(p);
  } else {
    // The token is consumed so that the operator after it can be read.
    FetchToken(p, token);  // a named constant reads as 0 here
  }
  return n;
}

// A text operand: $name or a quoted literal (copied into `literal`).
const char* ReadTextOperand(const char** p, char* literal) {
  char c = **p;
  literal[0] = '\0';
  if (c == '"') {
    ++*p;
    FetchString(p, literal);
    return literal;
  }
  if (c == '$') {
    ++*p;
    char name[kTokenBufSize];
    FetchToken(p, name);
    CVarNode* var = FindVarOrComplain('$', name);
    // Only texts are read as texts: a number cell has no terminator.
    if (var && (var->m_nType == VT_STRING || var->m_nType == VT_BACKLOG)) return VarText(var);
  }
  return literal;
}

int ReadOperator(const char** p) {
  char op[kTokenBufSize];
  SkipBlanks(p);
  FetchOperator(p, op);
  SkipBlanks(p);
  return FindKeyword(op, g_aOperators);
}

int CompareTexts(const char** p) {
  char left_literal[kTokenBufSize];
  char right_literal[kTokenBufSize];
  const char* left = ReadTextOperand(p, left_literal);
  int op = ReadOperator(p);
  const char* right = ReadTextOperand(p, right_literal);
  int order = std::strcmp(left, right);  // compares bytes as unsigned
  switch (op) {
    // Texts accept only ==, !=, < and >; <= and >= reach the message.
    case OP_EQ: return order == 0;
    case OP_NE: return order != 0;
    case OP_LT: return order < 0;
    case OP_GT: return order > 0;
    default:
      ShowScriptError(SjisText(u8"文字列の関係演算に使えない演算子が使用されています。"),
                      kCaptionDebug);
      return 0;
  }
}

int CompareNumbers(const char** p) {
  Number left = ReadNumberOperand(p);
  int op = ReadOperator(p);
  Number right = ReadNumberOperand(p);
  int order;
  if (left.is_float || right.is_float) {
    double a = left.AsDouble(), b = right.AsDouble();
    order = a < b ? -1 : a > b ? 1 : a == b ? 0 : 2;  // 2: unordered (NaN)
  } else {
    order = left.i < right.i ? -1 : left.i > right.i ? 1 : 0;
  }
  switch (op) {
    case OP_EQ: return order == 0;
    case OP_NE: return order != 0;
    // An unordered result (2) makes every operator false except !=.
    case OP_LE: return order == -1 || order == 0;
    case OP_GE: return order == 1 || order == 0;
    case OP_LT: return order == -1;
    case OP_GT: return order == 1;
    default:
      ShowScriptError(SjisText(u8"数値の関係演算に使えない演算子が使用されています。"),
                      kCaptionDebug);
      return 0;
  }
}

}  // namespace

// A fresh reader per call resets the depth and the abandoned flag for each expression.
int32_t EvalExpr(const char** p) { return ExprReader(p).Expression(); }

int EvalCondition(const char** p) {
  SkipBlanks(p);
  return (**p == '$' || **p == '"') ? CompareTexts(p) : CompareNumbers(p);
}
