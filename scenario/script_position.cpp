/*
 * Defines the two global text buffers g_szSection and g_szSubLabel, kSectionSize bytes each.
 */
#include "scenario/script_position.h"

char g_szSection[kSectionSize];
char g_szSubLabel[kSectionSize];
