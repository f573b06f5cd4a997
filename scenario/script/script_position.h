// Where the script stands besides the root context's file and line: the
// section entered last and the sub label passed last (or a generated "^if" or
// "^sw" block label).
#pragma once
#include <cstddef>

constexpr size_t kSectionSize = 32;

extern char g_szSection[kSectionSize];
extern char g_szSubLabel[kSectionSize];
