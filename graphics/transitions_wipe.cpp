/*
 * Defines the wipe transition's entry point.
 */
#include "graphics/transition_families.h"

// Ignores all its arguments, draws nothing and always returns -1.
int RunWipeTransition(int32_t, CBuffer*, CBuffer*, CBuffer*) { return -1; }
