/*
 * Defines the scene's sprite and button lists, which start empty with zero counts.
 */
#include "graphics/sprite.h"

CSprite** g_ppSprite = nullptr;
int g_nSpriteCount = 0;
CButton** g_ppButton = nullptr;
int g_nButtonCount = 0;
