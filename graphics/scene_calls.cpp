/*
 * Defines g_SceneCalls, the program's one shared CSceneCalls object.
 */
#include "graphics/scene_calls.h"

CSceneCalls g_SceneCalls;
