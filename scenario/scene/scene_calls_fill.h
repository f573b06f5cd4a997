// The message system's side of the calls the scene drawing and the effect
// runners make up into it (graphics/scene/scene_calls.h).
#pragma once

// Fills g_SceneCalls in; the engine start-up calls it once.
void RegisterSceneCalls();
