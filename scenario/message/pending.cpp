/*
 * Defines the wait, skip and auto globals, and sets the auto-mode deadline from a character count.
 */
#include "scenario/message/pending.h"

#include <algorithm>

#include "frame/app_frame.h"
#include "scenario/saved/settings.h"

uint32_t g_nPending = 0;
uint32_t g_nPendingSaved = 0;
int g_nSkipState = 1;
int g_nAutoChars = 0;
uint32_t g_dwAutoDeadline = 0;

void SetAutoDeadline(int64_t chars) {
  // For example, 50 ms per character, 20 characters and 1 s base give 2000 ms; a 3 s minimum
  // raises it to 3000.
  const int64_t byChars = int64_t(g_nAutoMsPerChar) * chars + int64_t(g_nAutoBaseSec) * 1000;
  const int64_t wait = std::max<int64_t>(int64_t(g_nAutoMinSec) * 1000, byChars);
  g_dwAutoDeadline = AppFrame().Now() + static_cast<uint32_t>(wait);
}
