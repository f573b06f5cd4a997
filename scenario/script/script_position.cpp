/*
 * Storage for the section and sub label names, each holding up to 31 bytes and a terminator.
 */
#include "scenario/script/script_position.h"

char g_szSection[kSectionSize];
char g_szSubLabel[kSectionSize];
