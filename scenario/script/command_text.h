// What the variable commands share: the text they read their arguments from.
#pragma once
#include <cstdint>

#include "scenario/script/number_text.h"
#include "scenario/script/script_context.h"
#include "scenario/script/token_reader.h"

// The rest of the line after the keyword (the root context's read position).
inline const char* CommandText() { return g_ScriptRoot.m_pRead ? g_ScriptRoot.m_pRead : ""; }

// A number literal at *p: an optional sign, "0x" and hexadecimal digits, or decimal digits.
inline int32_t ReadIntLiteral(const char** p) {
  char literal[kTokenBufSize];
  FetchNumber(p, literal);
  return ParseInt(literal, nullptr);
}
