/*
 * Holds the frame-procedure pointer and the wait timers, and drives the scenario each frame.
 * MsgSystemReset clears the effect queue, the windows, the wait and skip state, the scene records
 * and the four screens, then installs MsgFrameTick in g_pfnFrameProc. MsgFrameTick ends expired
 * timed waits, and lets auto mode click prompts once the voice is silent. It finishes page clears
 * queued while skipping and steps the deepest script context while nothing waits. MsgContinueText
 * advances the typewriter outside prompts, and MsgResetActiveWindow does a narrower reset after a
 * load.
 */
#include "scenario/message/msg_system.h"

#include <cstring>

#include "frame/app_frame.h"
#include "graphics/effects/effect_queue.h"
#include "graphics/scene/sprite.h"
#include "graphics/screen/virtual_screen.h"
#include "graphics/screen/window_present.h"
#include "scenario/core_state.h"
#include "scenario/scene/gauge.h"
#include "scenario/script/interpreter.h"
#include "scenario/window/message_draw.h"
#include "scenario/message/message_input.h"
#include "scenario/window/message_window.h"
#include "scenario/text/page_clear.h"
#include "scenario/script/script_context.h"
#include "scenario/saved/settings.h"
#include "scenario/text/text_buffer.h"
#include "scenario/message/text_mode.h"
#include "scenario/text/typewriter.h"
#include "sound/sound.h"

// Starting at the reset means the first due frame sets everything up before any tick.
void (*g_pfnFrameProc)() = MsgSystemReset;
int g_bFrameDue = 0;
uint32_t g_dwWaitStart = 0;
uint32_t g_dwWaitTime = 0;
uint32_t g_dwPromptAnimStart = 0;

namespace {

constexpr int32_t kEffectPageClear = 1;
constexpr int32_t kEffectPageClearShown = 2;

// A voice counts as playing while its channel holds a name.
bool VoicePlaying() { return g_Sound.m_aChannel[kChannelVoice].m_szName[0] != '\0'; }

// A deadline of 0 has passed; any other is compared by signed difference, so
// that a deadline across the clock's wrap still lies ahead.
bool AutoDeadlinePassed(uint32_t now) {
  // For example, with deadline 0xFFFFFFF0 and now 0x10 the difference is 32, so the deadline has
  // passed. With now 0xFFFFFF00 it is -240, so it still lies ahead.
  return g_dwAutoDeadline == 0 || static_cast<int32_t>(now - g_dwAutoDeadline) >= 0;
}

void ResetWindow(CMsgWindow* window) {
  ResetTextPosition(window);
  // State 2, not 1, so the input handlers treat the window as not shown.
  window->m_nShown = 2;
}

}  // namespace

void ReleaseWait() {
  if (g_nPending != PND_BACKLOG) g_nPending = 0;
}

void EnableSaveLoadInTextMode0() {
  CCoreState* core = CoreState();
  if (g_nTextMode == 0 && core) core->m_bSaveEnabled = core->m_bLoadEnabled = 1;
}

namespace {

void ResetSceneRecords() {
  // Cleared names mark records unused. Null arrays and null slots are skipped.
  for (int i = 0; g_ppSprite && i < g_nSpriteCount; ++i) {
    if (CSprite* s = g_ppSprite[i]) {
      std::memset(s->m_szName, 0, sizeof s->m_szName);
      s->m_nLastCel = 0;
      s->m_nX = s->m_nY = 0;
    }
  }
  for (int i = 0; g_ppButton && i < g_nButtonCount; ++i) {
    if (CButton* b = g_ppButton[i]) {
      std::memset(b->m_szName, 0, sizeof b->m_szName);
      b->m_nCel = kButtonHidden;
      std::memset(b->m_szCaption, 0, sizeof b->m_szCaption);
    }
  }
  for (int i = 0; g_ppGauge && i < g_nGaugeCount; ++i)
    if (CGauge* g = g_ppGauge[i]) g->m_bShown = 0;
}

void ClearScreens() {
  for (VirtualScreen* screen : {g_pVsBase, g_pVsScene, g_pVsClean, g_pVsFront}) VsClearToBlack(screen);
  // Presentation points back at the front screen once all four screens are black.
  g_pVsPresent = g_pVsFront;
}

// The page clear queued by \f while skipping or by skipping the waits: the
// one of the shown window, with the whole picture put on the window.
void FinishSkippedPageClear() {
  ClearMessagePage(kEffectPageClearShown);
  BlitToWindow(0, 0, 0, 0, kVsWidth, kVsHeight, nullptr);
}

}  // namespace

void MsgSystemReset() {
  ResetEffectQueue();
  for (int i = 0; g_ppMsgWnd && i < g_nMsgWndCount; ++i)
    if (g_ppMsgWnd[i]) ResetWindow(g_ppMsgWnd[i]);
  g_nSkipState = 1;
  g_nPending = 0;
  g_nPendingSaved = 0;
  g_nCmdCode = -1;
  g_nQuoteDepth = 0;
  g_nAutoChars = 0;
  std::memset(g_szVoiceName, 0, sizeof g_szVoiceName);
  ResetSceneRecords();
  ClearScreens();
  // This is set last, so the next due frame ticks instead of resetting again.
  g_pfnFrameProc = MsgFrameTick;
  EnableSaveLoadInTextMode0();
}

void MsgResetActiveWindow() {
  ResetEffectQueue();
  if (CMsgWindow* window = CurrentMsgWindow()) ResetWindow(window);
  g_nPending = 0;
  g_nCmdCode = -1;
  g_nQuoteDepth = 0;
  g_pVsPresent = g_pVsFront;
  EnableSaveLoadInTextMode0();
}

void MsgFrameTick() {
  const uint32_t now = AppFrame().Now();
  if (g_nPending == PND_TIMEWAIT) {
    // Unsigned subtraction keeps the elapsed time right across the clock's wrap. Skipping ends the
    // wait at once.
    if (now - g_dwWaitStart < g_dwWaitTime && !IsSkipping()) {
      g_bFrameDue = 0;
    } else {
      g_dwWaitTime = g_dwWaitStart = 0;
      g_nPending = 0;
    }
  }
  // Auto mode clicks only at prompts, never while skipping, and only once no voice plays and
  // either the no-wait setting is on or the deadline has passed.
  if (g_bAutoMode == 1 && (g_nPending == PND_PROMPT || g_nPending == PND_FPROMPT) && !VoicePlaying() &&
      (g_bAutoNoWait == 1 || AutoDeadlinePassed(now))) {
    // Later prompts of the same text line advance as soon as the voice is silent.
    g_dwAutoDeadline = 0;
    if (!IsSkipping()) MsgOnClick(0);
  }
  const int32_t code = g_EffectQueue[0].nCode;
  // While skipping, a queued page clear finishes at once with a full present instead of animating.
  if (IsSkipping() && (code == kEffectPageClear || code == kEffectPageClearShown)) FinishSkippedPageClear();
  // The script steps only while nothing waits.
  if (g_nPending == 0) {
    g_bFrameDue = 1;
    ScriptStep(DeepestContext());
  }
}

void MsgContinueText() {
  // Only the typewriter effect advances here. Prompts and the backlog view hold it.
  if (g_EffectQueue[0].nCode != kEffectTypewriter) return;
  if (g_nPending == PND_PROMPT || g_nPending == PND_FPROMPT || g_nPending == PND_BACKLOG) return;
  g_bFrameDue = 1;
  TypeMessageText();
}
