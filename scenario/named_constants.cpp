#include "scenario/named_constants.h"

CVarNode* g_pConstList = nullptr;
