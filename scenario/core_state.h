// The flags of the engine core that script commands, the message system and
// the screens read and write. The core object (app/) is one of these and is
// made known with SetCoreState when it is created. The scene's own flags are
// in its base record.
#pragma once
#include <cstdint>

#include "graphics/scene/scene_state.h"
#include "platform/wintypes.h"

struct NameWindowRecord;
struct CellRecord;

struct CCoreState : CSceneState {
  int m_bModeRunning = 0;   // a modal screen runs
  int m_bMsgBoxRunning = 0; // the engine's own yes/no box is open
  int m_bTitleLocked = 0;
  int m_bSaveEnabled = 0;
  int m_bLoadEnabled = 0;
  int m_bReadColour = 1;    // read text is drawn in the read colour
  int m_bQuit = 0;          // ends the main loop
  int m_bAbortStep = 0;
  POINT m_ptCursor{};
  int m_bInStep = 0;
  int m_bStepAgain = 0;
  int m_bRedirect = 0;      // start-up redirected to the installed copy
  uint32_t m_dwLastTick = 0;
  uint32_t m_dwLastPass = 0;
  // The name plate ("namewnd1.abm") and the name cell, loaded at start-up;
  // owned by the core.
  NameWindowRecord* m_pNameWnd = nullptr;
  CellRecord* m_pNameCell = nullptr;
};

// Null while there is no core (before start-up, after teardown).
CCoreState* CoreState();
void SetCoreState(CCoreState* core);
