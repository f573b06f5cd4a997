// The message system's frame procedures, the 30 Hz tick and the wait states
// around them. The core's frame step calls g_pfnFrameProc on every due frame:
// MsgSystemReset once after start-up or a return to the title, then
// MsgFrameTick, which releases timed waits, advances auto mode and steps the
// script while nothing is pending (scenario/message/pending.h).
#pragma once
#include <cstdint>

#include "scenario/message/pending.h"

// The frame procedure: MsgSystemReset or MsgFrameTick.
extern void (*g_pfnFrameProc)();
// 1 when the next frame step runs the frame procedure, the 30 Hz tick and the
// typewriter; a step that finds it 0 only sets it to 1. Code that has just
// shown something and wants one idle pass sets it to 0.
extern int g_bFrameDue;
// Start time and length in milliseconds of the `wait` command's timed wait.
extern uint32_t g_dwWaitStart;
extern uint32_t g_dwWaitTime;
// Start time of the prompt-icon animation; the typewriter sets 0 when it
// shows a prompt.
extern uint32_t g_dwPromptAnimStart;

// Resets the message system, the scene records and the screens, then installs
// MsgFrameTick. Installed at start-up and on every return to the title.
void MsgSystemReset();
// The steady frame procedure.
void MsgFrameTick();
// After a game was loaded: the reset of MsgSystemReset for the current
// message window only; sprites, buttons, gauges and the skip state stay.
void MsgResetActiveWindow();
// The 30 Hz tick: sound fades, effects and the prompt-icon animation.
void FrameUpdate();
// One typewriter step when the typewriter is the running effect and no prompt
// or backlog view waits.
void MsgContinueText();
// A finished wait goes back to none; an open backlog view keeps its state.
void ReleaseWait();
// Saving and loading on again at a page or effect end; only in text mode 0.
void EnableSaveLoadInTextMode0();
// A modal pause of n x 15 ms that keeps the window responsive; ends at once
// when the window is gone.
void WaitFrames(int n);
