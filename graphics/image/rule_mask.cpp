/*
 * Defines the rule mask's global pointer, which starts null.
 */
#include "graphics/image/rule_mask.h"

CSprite** g_ppRuleMask = nullptr;
