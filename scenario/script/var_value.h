// Giving a variable node a new type and value, and the result register.
#pragma once
#include <cstdint>

#include "scenario/script/var_list.h"

// The value block of a '%', '!' or '$' node as VarListAppend takes it.
const void* VarValue(CVarNode* node);

// Replaces the node's type and value block; `value` may point into the old
// block. False (node unchanged) when memory runs out.
bool SetVarValue(CVarNode* node, uint8_t type, const void* value);

// The result register "reg", the first root variable (nothing when the list is empty).
void SetResult(uint8_t type, const void* value);
void SetResultInt(int32_t value);
