/*
 * Turns skip mode on and off. While a prompt waits, turning it on is refused only when some
 * non-null message window has m_nShown at 0.
 */
#include "scenario/skip_toggle.h"

#include "scenario/message_window.h"
#include "scenario/pending.h"

namespace {

bool AnyWindowHiddenByPlayer() {
  if (!g_ppMsgWnd) return false;
  for (int i = 0; i < g_nMsgWndCount; ++i)
    if (g_ppMsgWnd[i] && g_ppMsgWnd[i]->m_nShown == 0) return true;
  return false;
}

}  // namespace

void ToggleSkip() {
  // Any state other than 8 counts as off here.
  if (g_nSkipState == 8) {
    g_nSkipState = 1;
    return;
  }
  if (g_nPending == PND_SLCT || g_nPending == PND_BACKLOG) return;
  if ((g_nPending == PND_PROMPT || g_nPending == PND_FPROMPT) && AnyWindowHiddenByPlayer()) return;
  g_nSkipState = 8;
}
