/*
 * RunSpriteEffect ignores its arguments and always returns -1.
 */
#include "graphics/sprite_effects.h"

int RunSpriteEffect(int32_t, CBuffer*, CBuffer*) { return -1; }
