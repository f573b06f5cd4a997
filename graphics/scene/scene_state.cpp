#include "graphics/scene/scene_state.h"

namespace {
CSceneState s_StandIn;
CSceneState* s_pState = nullptr;
}  // namespace

CSceneState* SceneState() { return s_pState ? s_pState : &s_StandIn; }

void SetSceneState(CSceneState* state) { s_pState = state; }
