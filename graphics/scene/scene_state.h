// The flags of the engine core that the scene drawing and the effect runners
// read and write, and the overlay layers the core owns. The core's state
// record derives from this one and makes itself known with SetSceneState; a
// program without the core (a lower-layer test, a fuzzer) gets a quiet
// stand-in of its own.
#pragma once
#include <cstdint>

#include "graphics/scene/overlays.h"

struct CSceneState {
  int m_bSceneHeld = 0;      // the per-tick redraw rests on a held picture
  int m_nScreenOut = 0;      // 1 after a black-out, 2 after a white-out
  int m_bRedrawPending = 0;  // the last composition left out the system sprites
  int m_nRasterPhase = 0;    // 0 off, 1 starting or running, 3 stopping
  int m_nRasterKind = 0;     // 0 horizontal, 1 vertical
  CFall m_Fall;
  CFilter m_Filter;
};

// Never null: the registered record, else the stand-in.
CSceneState* SceneState();
void SetSceneState(CSceneState* state);
