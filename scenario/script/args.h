// The ten argument buffers of a script command and the parser that fills them.
#pragma once
#include <cstdint>
#include <cstring>

constexpr int kArgCount = 10;
constexpr size_t kArgSize = 256;

// An int or a float in the first 4 bytes, or a NUL-terminated text.
extern char* const g_apArg[kArgCount];
// '!' float, '$' text, '%' int, 0 none.
extern int g_anArgType[kArgCount];

// Reads "(arg, arg, ...)" into the buffers and type codes. Variables ($ % !
// and a name) are copied by their own type under the sign written; literals
// and named constants by theirs. Errors show their message.
void ParseArgs(char* const* args, const char** p, int* types);
inline void ParseArgs(char* const* args, char** p, int* types) {
  ParseArgs(args, const_cast<const char**>(p), types);
}

inline int32_t ArgInt(int n) {
  int32_t v;
  std::memcpy(&v, g_apArg[n], 4);
  return v;
}
inline float ArgFloat(int n) {
  float v;
  std::memcpy(&v, g_apArg[n], 4);
  return v;
}
inline const char* ArgText(int n) { return g_apArg[n]; }
