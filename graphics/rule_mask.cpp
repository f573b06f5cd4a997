/*
 * Defines the shared rule-mask sprite pointer, which starts null.
 */
#include "graphics/rule_mask.h"

CSprite** g_ppRuleMask = nullptr;
