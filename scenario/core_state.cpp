/*
 * Holds the pointer to the core object; setting it also passes the same object to SetSceneState as
 * its scene base.
 */
#include "scenario/core_state.h"

namespace {
CCoreState* s_pCore = nullptr;
}

CCoreState* CoreState() { return s_pCore; }

void SetCoreState(CCoreState* core) {
  s_pCore = core;
  SetSceneState(core);
}
