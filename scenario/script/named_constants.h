// The named constants that arguments and text terms may name: '%', '!' and
// '$' nodes, the built-in ones appended at start-up.
#pragma once
#include "scenario/script/var_list.h"

extern CVarNode* g_pConstList;

// Appends the 49 built-in constants (engine start-up).
void AppendBuiltinConstants();
