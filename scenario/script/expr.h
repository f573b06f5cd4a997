// Integer expressions and one-comparison conditions over the root variables.
#pragma once
#include <cstdint>

// The operators, looked up by exact text; the interpreter uses the index.
enum : int {
  OP_ADD_ASSIGN, OP_SUB_ASSIGN, OP_MUL_ASSIGN, OP_DIV_ASSIGN, OP_MOD_ASSIGN, OP_POW_ASSIGN,
  OP_ADD, OP_SUB, OP_MUL, OP_DIV, OP_MOD, OP_POW,
  OP_AND_ASSIGN, OP_OR_ASSIGN, OP_XOR_ASSIGN, OP_NOT_ASSIGN, OP_AND, OP_OR, OP_XOR, OP_NOT,
  OP_EQ, OP_NE, OP_LE, OP_GE, OP_LT, OP_GT, OP_ASSIGN,
  OP_COUNT
};
extern const char* const g_aOperators[OP_COUNT + 1];  // ended by ""

// An integer expression: + - & | ^ over * / % and the power operator (the
// backquote), 32-bit arithmetic that wraps.
int32_t EvalExpr(const char** p);
inline int32_t EvalExpr(char** p) { return EvalExpr(const_cast<const char**>(p)); }

// One comparison, read after the opening parenthesis (the closing one is left
// unread): 1 or 0.
int EvalCondition(const char** p);
inline int EvalCondition(char** p) { return EvalCondition(const_cast<const char**>(p)); }

// The shared arithmetic of expressions and assignments. Division truncates
// toward zero, the remainder takes the dividend's sign; b must not be 0; the
// smallest int divided by -1 wraps to itself (remainder 0).
int32_t WrapDiv(int32_t a, int32_t b);
int32_t WrapRem(int32_t a, int32_t b);
// a raised to b over doubles by repeated squaring (a negative b gives the
// reciprocal), truncated toward zero.
int32_t IntPower(int32_t a, int32_t b);
// Truncation toward zero; NaN and values outside the int range give the
// smallest int, as the processor's conversion does.
int32_t TruncToInt(double value);
