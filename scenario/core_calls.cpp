/*
 * The single table of core calls; every entry is null until the core fills it in.
 */
#include "scenario/core_calls.h"

CCoreCalls g_CoreCalls;
