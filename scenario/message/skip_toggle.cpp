/*
 * Switches skip mode and releases the waits it ends. ToggleSkip either turns mode 8 off, or, when
 * the pending wait allows it, turns it on and calls MsgSkipWaits. MsgSkipWaits stops the voice and
 * the effect sound. For a pause or a line prompt it clears g_nPending. For a page prompt it sets
 * the effect kEffectPageClearShown on the current window and clears the speaker name, leaving
 * g_nPending as it is. If the player has hidden the current window, skipping goes back to 1
 * instead.
 */
#include "scenario/message/skip_toggle.h"

#include "graphics/effects/effect_queue.h"
#include "scenario/message/message_input_parts.h"
#include "scenario/window/message_window.h"
#include "scenario/message/pending.h"
#include "scenario/sound/play_by_kind.h"
#include "sound/sound.h"

namespace {

constexpr int32_t kEffectPageClearShown = 2;

bool AnyWindowHiddenByPlayer() {
  if (!g_ppMsgWnd) return false;
  for (int i = 0; i < g_nMsgWndCount; ++i)
    if (g_ppMsgWnd[i] && g_ppMsgWnd[i]->m_nShown == 0) return true;
  return false;
}

}  // namespace

void ToggleSkip() {
  if (g_nSkipState == 8) {
    g_nSkipState = 1;
    return;
  }
  // The whole mask is compared, so the choice or backlog bit blocks only when it stands alone.
  if (g_nPending == PND_SLCT || g_nPending == PND_BACKLOG) return;
  if ((g_nPending == PND_PROMPT || g_nPending == PND_FPROMPT) && AnyWindowHiddenByPlayer()) return;
  g_nSkipState = 8;
  MsgSkipWaits();
}

void MsgSkipWaits() {
  StopVoice();
  // Releases a script waiting for the effect on this channel.
  StopSound(kChannelSe);
  const uint32_t waits = g_nPending;
  if (waits != PND_PAUSE && waits != PND_PROMPT && waits != PND_FPROMPT) return;
  CMsgWindow* window = CurrentMsgWindow();
  if (window && window->m_nShown == 0) {
    g_nSkipState = 1;
    return;
  }
  if (waits == PND_PAUSE) {
    g_nPending = 0;
  } else if (waits == PND_PROMPT) {
    ErasePromptIcon(window);
    g_nPending = 0;
  } else {
    SetEffect(kEffectPageClearShown, g_nCurMsgWnd);
    g_szSpeaker[0] = '\0';
  }
}
