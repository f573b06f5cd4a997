// The message system's wait state: the script runs only while g_nPending is
// 0. Also the skip state and the auto-mode deadline the interpreter sets.
#pragma once
#include <cstdint>

enum : uint32_t {
  PND_EFFECT = 0x1,
  PND_TIMEWAIT = 0x2,
  PND_PAUSE = 0x4,
  PND_PROMPT = 0x8,
  PND_FPROMPT = 0x10,
  PND_SLCT = 0x20,
  PND_BTNWAIT = 0x40,
  PND_MSG = 0x80,
  PND_MOVIE = 0x1000,
  PND_FADE = 0x2000,
  PND_BACKLOG = 0x80000000u,
};

extern uint32_t g_nPending;
extern uint32_t g_nPendingSaved;  // the state under an open backlog view

// 0 skipping not allowed, 1 normal, 2 finish the text at once, 4 skip while
// Ctrl is held, 8 skip mode on.
extern int g_nSkipState;

// Skipping: while the skip key is held (4) or skip mode is on (8).
inline bool IsSkipping() { return g_nSkipState == 4 || g_nSkipState == 8; }

extern int g_nAutoChars;           // characters of the text line being shown
extern uint32_t g_dwAutoDeadline;  // auto mode may advance a prompt after this time

// The deadline for a text of `chars` characters: now plus the larger of the
// player's minimum and the time by characters and base.
void SetAutoDeadline(int64_t chars);
