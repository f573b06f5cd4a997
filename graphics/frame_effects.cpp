/*
 * Each tick runs nothing and reports zero, so nothing is ever presented.
 */
#include "graphics/frame_effects.h"

int RunFrameEffects() { return 0; }
