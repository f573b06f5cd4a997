// The player's input to the message system, by what the script waits for.
#include "scenario/message/message_input.h"

#include "frame/window.h"
#include "platform/platform.h"
#include "scenario/core_calls.h"
#include "scenario/window/message_draw.h"
#include "scenario/message/message_input_parts.h"
#include "scenario/window/message_window.h"
#include "scenario/message/msg_system.h"
#include "scenario/message/pending.h"
#include "scenario/scene/screen_selector.h"
#include "scenario/script/script_context.h"
#include "scenario/script/script_error.h"
#include "scenario/message/skip_toggle.h"
#include "scenario/text/text_buffer.h"
#include "scenario/message/track_cursor.h"

namespace {

constexpr char8_t kNoWindowAtPrompt[] = u8"PND_FPROMPT がアクティブなウィンドウのない状態で発行されました。";
constexpr char8_t kNoWindowAtChoice[] = u8"PND_SLCT がアクティブなウィンドウのない状態で発行されました。";

// Each key is a single bit, and MsgOnKey matches codes exactly, so a code with two bits set
// matches no case.
constexpr uint32_t kKeyCancel = 0x2, kKeyUp = 0x4, kKeyDown = 0x8, kKeyCtrl = 0x80;
constexpr uint32_t kKeyPgUp = 0x100, kKeyPgDn = 0x200, kKeyHome = 0x400, kKeyEnd = 0x800;
// As wParam high words, 0x0001 reads back in MsgOnWheel as +1 (up) and 0xFFFF as -1 (down).
constexpr WPARAM kWheelUpOne = 0x10000, kWheelDownOne = 0xFFFF0000u;

// The current window, or null after the message of the state.
CMsgWindow* WindowOr(const char8_t* missing) {
  CMsgWindow* window = CurrentMsgWindow();
  if (!window) ShowScriptErrorF(kCaptionDebug, missing);
  return window;
}

// Only m_nShown 1 counts. The 2 set by a reset counts as not shown, like 0.
bool Shown(const CMsgWindow* window) { return window && window->m_nShown == 1; }

bool AtPromptOrChoice() {
  return g_nPending == PND_PROMPT || g_nPending == PND_FPROMPT || g_nPending == PND_SLCT;
}

// A window button under the cursor takes the click instead. Otherwise the voice may stop, the
// prompt icon goes and the wait ends, so the script steps on.
void ClickPrompt(int byPlayer) {
  CMsgWindow* window = WindowOr(kNoWindowAtPrompt);
  if (!window || MsgClickWindowButton(byPlayer, 0)) return;
  MsgStopVoiceOnClick();
  ErasePromptIcon(window);
  g_nPending = 0;
}

// Skip returns to 1 even when a button then takes the click. The window is checked again before
// the page is cleared.
void ClickPagePrompt(int byPlayer) {
  CMsgWindow* window = WindowOr(kNoWindowAtPrompt);
  if (!Shown(window)) return;
  g_nSkipState = 1;
  if (MsgClickWindowButton(byPlayer, 0)) return;
  MsgStopVoiceOnClick();
  if (window != CurrentMsgWindow() || !Shown(window)) return;
  ResetTextPosition(window);
  // Put on the window at once: the player sees the page go.
  ShowMessageWindow(window, kScreenScene, 1);
  // The log line is emptied and the script's read and text-start pointers go back to the start of
  // the text buffer, so the next page is written from its beginning.
  g_pLogLine[0] = '\0';
  g_ScriptRoot.m_pRead = g_ScriptRoot.m_pTextStart = g_pTextBuf;
  g_bFrameDue = 0;
  g_szSpeaker[0] = '\0';
  g_nPending = 0;
}

// Only a shown window can take the pick, and only when no window button is under the cursor.
void ClickChoice() {
  CMsgWindow* window = WindowOr(kNoWindowAtChoice);
  if (!Shown(window) || MsgClickWindowButton(1, 0)) return;
  MsgSelectChoice(window);
}

// Nothing is posted while there is no main window.
void PostWheel(WPARAM wParam) {
  if (g_hMainWnd) plat::Get().PostMessage(g_hMainWnd, WM_MOUSEWHEEL, wParam, 0);
}

// Up and down move among the choices or the wait buttons, over a shown
// window only; without a current window they are the author's error in
// any wait.
void MoveSelection(int step) {
  CMsgWindow* window = WindowOr(kNoWindowAtChoice);
  if (!Shown(window)) return;
  if (g_nPending == PND_SLCT) {
    MsgMoveChoice(window, step);
  } else if (g_nPending == PND_BTNWAIT) {
    MsgMoveWaitButton(step);
  }
}

}  // namespace

// While skipping, only choices and wait buttons react. Prompts and choices only get the pressed
// look here (pressOnly 1); their action comes with MsgOnClick.
void MsgOnPress() {
  if (IsSkipping() && g_nPending != PND_SLCT && g_nPending != PND_BTNWAIT) return;
  switch (g_nPending) {
    case PND_PROMPT:
      if (WindowOr(kNoWindowAtPrompt)) MsgClickWindowButton(1, 1);
      break;
    case PND_FPROMPT:
      if (Shown(WindowOr(kNoWindowAtPrompt))) MsgClickWindowButton(1, 1);
      break;
    case PND_SLCT:
      if (Shown(WindowOr(kNoWindowAtChoice))) MsgClickWindowButton(1, 1);
      break;
    case PND_BTNWAIT: MsgClickWaitButton(1); break;
    case PND_BACKLOG: BacklogClickButton(1); break;
    default: break;
  }
}

// Clicks from auto mode or the wheel (byPlayer 0) pass even while skipping. A click that shows
// hidden windows does nothing more.
void MsgOnClick(int byPlayer) {
  if (byPlayer == 1 && IsSkipping() && g_nPending != PND_SLCT && g_nPending != PND_BTNWAIT) return;
  if (MsgUnhideWindows(1, byPlayer)) return;
  switch (g_nPending) {
    // Choices and wait buttons ignore auto-mode and wheel clicks.
    case PND_SLCT:
      if (byPlayer == 1) ClickChoice();
      break;
    case PND_PROMPT: ClickPrompt(byPlayer); break;
    case PND_FPROMPT: ClickPagePrompt(byPlayer); break;
    case PND_PAUSE: g_nPending = 0; break;
    case PND_BTNWAIT:
      if (byPlayer == 1) MsgClickWaitButton(0);
      break;
    case PND_MSG:
      // A click while text is typed turns any active skip state into 2.
      if (g_nSkipState != 0) g_nSkipState = 2;
      break;
    case PND_MOVIE:
      CoreAviStop();
      g_nPending = 0;
      break;
    case PND_BACKLOG:
      if (!BacklogClickButton(0)) BacklogReplayVoice();
      break;
    default: break;
  }
}

// In skip state 8, cancel only sets skip back to 1 and does nothing else.
void MsgOnCancel() {
  if (g_nSkipState == 8) {
    g_nSkipState = 1;
    return;
  }
  if (AtPromptOrChoice()) {
    MsgToggleWindows();
  } else if (g_nPending == PND_BTNWAIT) {
    MsgCancelWaitButton();
  } else if (g_nPending == PND_BACKLOG) {
    BacklogClose();
  }
}

void MsgOnKey(uint32_t code) {
  switch (code) {
    case kKeyPgUp: PostWheel(kWheelUpOne); break;
    case kKeyPgDn: PostWheel(kWheelDownOne); break;
    case kKeyCancel: MsgOnCancel(); break;
    case kKeyUp: MoveSelection(-1); break;
    case kKeyDown: MoveSelection(1); break;
    // Ctrl acts only while skip is active: it sets state 4 and skips the current waits.
    case kKeyCtrl:
      if (g_nSkipState != 0) {
        g_nSkipState = 4;
        MsgSkipWaits();
      }
      break;
    case kKeyHome:
    case kKeyEnd: BacklogShowEnd(code); break;
    default: break;
  }
}

void MsgOnWheel(uint32_t wheel) {
  // The wheel needs a current window that is shown and a prompt, a choice or the backlog waiting.
  if (!g_ppMsgWnd || g_nMsgWndCount <= 0 || !Shown(CurrentMsgWindow())) return;
  if (!AtPromptOrChoice() && g_nPending != PND_BACKLOG) return;
  // The high word is read as signed: 0x00780000 gives +120, and 0xFF880000 gives -120.
  const int delta = static_cast<int16_t>(wheel >> 16);
  // Down at a prompt or choice is a non-player click. Up, or either direction while the backlog
  // waits, goes to the backlog.
  if (delta < 0 && g_nPending != PND_BACKLOG) {
    MsgOnClick(0);
    return;
  }
  BacklogWheel(delta);
}

void MsgOnMouseMove() {
  int x = 0, y = 0;
  // The hover work runs only when MsgTrackCursor returns true.
  if (!MsgTrackCursor(g_hMainWnd, &x, &y)) return;
  if (AtPromptOrChoice()) {
    CMsgWindow* window = CurrentMsgWindow();
    if (!Shown(window)) return;
    // Window buttons hover at prompts and choices alike; the choice highlight follows only at
    // choices.
    MsgHoverWindowButtons(window);
    if (g_nPending == PND_SLCT) MsgHoverChoice(window);
  } else if (g_nPending == PND_BTNWAIT) {
    MsgHoverWaitButtons();
  } else if (g_nPending == PND_BACKLOG) {
    BacklogHover();
  }
}
