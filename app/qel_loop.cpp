// The main loop: one message, one input and one frame step per pass.
#include <algorithm>

#include "app/app_base.h"
#include "app/qel_base.h"
#include "frame/key_manager.h"
#include "frame/message_pump.h"
#include "frame/window.h"
#include "graphics/effects/effect_queue.h"
#include "graphics/screen/window_present.h"
#include "platform/platform.h"
#include "scenario/message/choice.h"
#include "scenario/message/message_input.h"
#include "scenario/window/message_window.h"
#include "scenario/message/msg_system.h"
#include "scenario/message/pending.h"
#include "scenario/saved/settings.h"
#include "scenario/message/skip_toggle.h"
#include "scenario/message/text_mode.h"
#include "scenario/text/typewriter.h"

namespace {

// The 30 Hz tick.
constexpr uint32_t kTickMs = 33;
// A script that never waits still lets the window answer: after this long
// the pass ends and the script goes on at the next pass.
constexpr uint32_t kStepBudgetMs = 1000;

constexpr uint32_t kDispatchOrder[] = {
    KEY_DECIDE, KEY_CANCEL, KEY_UP,   KEY_DOWN, KEY_LEFT, KEY_RIGHT, KEY_SHIFT, KEY_CTRL,
    KEY_PGUP,   KEY_PGDN,   KEY_HOME, KEY_END,  KEY_Z,    KEY_X,     KEY_C,     KEY_V,
};

bool AtPrompt() { return g_nPending == PND_PROMPT || g_nPending == PND_FPROMPT || g_nPending == PND_SLCT; }

// The script waits for the player, and only the player ends the wait (auto
// mode aside).
bool WaitsForPlayer() {
  switch (g_nPending) {
    case PND_PROMPT:
    case PND_FPROMPT:
    case PND_SLCT:
    case PND_BTNWAIT:
    case PND_PAUSE:
      return true;
    default:
      return false;
  }
}

bool AnyMsgWindowShown() {
  for (int i = 0; g_ppMsgWnd && i < g_nMsgWndCount; ++i)
    if (g_ppMsgWnd[i] && g_ppMsgWnd[i]->m_nShown == 1) return true;
  return false;
}

}  // namespace

void CQelBase::Run() {
  StartUp();
  while (PumpOnce()) {
    DispatchInput();
    StepFrame();
  }
  Release();
}

int CQelBase::PumpOnce() {
  PumpOneMessage(&m_dwLastPass, IdleMs());
  return m_bQuit ? 0 : 1;
}

// Only on a pass whose frame step is due, so the step and the tick run as
// soon as the wait ends. A timed wait is woken at its end as well, so the
// script resumes at the very time it did when every pass slept 1 ms.
uint32_t CQelBase::IdleMs() const {
  // A message with nothing left to type (the choices after it wait) needs no pass but the tick's.
  const int32_t code = g_EffectQueue[0].nCode;
  const bool effectIdle = code == 0 || (code == kEffectTypewriter && !HasTextToType());
  if (g_bFrameDue != 1 || m_bModeRunning || !effectIdle || IsSkipping()) return 0;
  const bool timed = g_nPending == PND_TIMEWAIT;
  if (!timed && (!WaitsForPlayer() || g_bAutoMode != 0)) return 0;
  const uint32_t now = g_App.Now();
  const uint32_t since = now - m_dwLastTick;
  uint32_t idle = since < kTickMs ? kTickMs - since : 0;
  if (timed) {
    const uint32_t waited = now - g_dwWaitStart;
    idle = std::min(idle, waited < g_dwWaitTime ? g_dwWaitTime - waited : 0);
  }
  return idle;
}

int CQelBase::WaitRelease(uint32_t code, int withDispatch) {
  while (m_pKeyManager->IsPressed(code, &m_ptCursor)) {
    if (!PumpOnce()) break;
    if (withDispatch == 1) DispatchInputNoSkip();
    StepFrame();
  }
  return 1;
}

void CQelBase::DispatchInput() {
  for (uint32_t code : kDispatchOrder)
    if (DispatchRow(code)) return;
}

void CQelBase::DispatchInputNoSkip() {
  for (uint32_t code : kDispatchOrder)
    if (code != KEY_SHIFT && code != KEY_CTRL && DispatchRow(code)) return;
}

bool CQelBase::DispatchRow(uint32_t code) {
  if (!m_pKeyManager->IsPressed(code, &m_ptCursor)) return false;
  switch (code) {
    case KEY_DECIDE:
      if (TextModeIgnoresDecide(g_nTextMode)) break;
      MsgOnPress();
      WaitRelease(KEY_DECIDE, 0);
      MsgOnClick(1);
      break;
    case KEY_CANCEL:
      WaitRelease(KEY_CANCEL, 0);
      MsgOnCancel();
      break;
    case KEY_UP:
    case KEY_DOWN:
      WaitRelease(code, 0);
      MsgOnKey(code);
      break;
    case KEY_CTRL: OnSkipKey(); break;
    case KEY_PGUP:
    case KEY_PGDN:
    case KEY_HOME:
    case KEY_END: OnPageKey(code); break;
    case KEY_Z: OnSaveKey(); break;
    case KEY_X: OnLoadKey(); break;
    case KEY_C: OnBacklogKey(); break;
    case KEY_V: OnSkipToggleKey(); break;
    default: break;  // left, right and Shift hold the pass without acting
  }
  return true;
}

void CQelBase::OnSkipKey() {
  MsgOnKey(KEY_CTRL);
  WaitRelease(KEY_CTRL, 1);
  if (g_nSkipState == 4) g_nSkipState = 1;
}

void CQelBase::OnPageKey(uint32_t code) {
  WaitRelease(code, 0);
  MsgOnKey(code);
}

void CQelBase::OnSaveKey() {
  if (!AtPrompt() || !AnyMsgWindowShown()) return;
  WaitRelease(KEY_Z, 0);
  if (RunSaveMode() && g_nPending == PND_SLCT) MoveCursorToFirstChoice();
}

void CQelBase::OnLoadKey() {
  if (!AtPrompt() || !AnyMsgWindowShown()) return;
  WaitRelease(KEY_X, 0);
  RunLoadMode();
  if (g_nPending == PND_SLCT) MoveCursorToFirstChoice();
}

void CQelBase::OnBacklogKey() {
  if (!AtPrompt()) return;
  WaitRelease(KEY_C, 0);
  // One notch up opens the backlog through the wheel's handling.
  plat::Get().PostMessage(g_hMainWnd, WM_MOUSEWHEEL, 0x10000, 0);
}

void CQelBase::OnSkipToggleKey() {
  if (!AtPrompt()) return;
  WaitRelease(KEY_V, 0);
  if (g_nSkipState != 0) ToggleSkip();
}

void CQelBase::StepFrame() {
  m_bInStep = 1;
  CKeyManager& keys = *m_pKeyManager;
  keys.ReadCursor(&m_ptCursor);
  if (keys.m_nWheel != 0) {
    // Cleared first: the handler pumps, and notches that arrive meanwhile count.
    const WPARAM wheel = keys.m_nWheel;
    keys.m_nWheel = 0;
    MsgOnWheel(static_cast<uint32_t>(wheel));
  }
  MsgOnMouseMove();
  m_bInStep = 0;

  if (g_bFrameDue != 1) {
    g_bFrameDue = 1;
    return;
  }
  g_bFrameDue = 0;
  RunFrameProc();

  const uint32_t now = g_App.Now();
  if (now - m_dwLastTick >= kTickMs) {
    m_dwLastTick = now;
    FrameUpdate();
  }
  MsgContinueText();
  PresentStretched(nullptr, nullptr);
}

void CQelBase::RunFrameProc() {
  const uint32_t start = g_App.Now();
  do {
    m_bStepAgain = 0;
    m_bInStep = 1;
    if (g_pfnFrameProc) g_pfnFrameProc();
    m_bInStep = 0;
    if (m_bAbortStep == 1 || g_App.m_nState == 3 || g_App.m_nState == 4) m_bAbortStep = m_bStepAgain = 0;
    if (m_bStepAgain && g_App.Now() - start >= kStepBudgetMs) {
      g_bFrameDue = 1;
      return;
    }
  } while (m_bStepAgain);
}
