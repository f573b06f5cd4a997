/*
 * The one table of message-system calls; every entry starts empty.
 */
#include "graphics/scene/scene_calls.h"

CSceneCalls g_SceneCalls;
