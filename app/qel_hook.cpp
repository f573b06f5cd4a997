// The engine's own window hook: painting, the quit question, the menu
// commands, activation and the end of a sound.
#include <string>

#include "app/app_base.h"
#include "app/qel_base.h"
#include "frame/key_manager.h"
#include "frame/menu.h"
#include "frame/sjis_text.h"
#include "graphics/screen/window_present.h"
#include "platform/platform.h"
#include "scenario/core_calls.h"
#include "scenario/commands/window_title.h"
#include "scenario/sound/play_by_kind.h"
#include "sound/sound.h"


LRESULT CQelBase::OnMessage(HWND hwnd, uint32_t msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_DESTROY:
      m_bQuit = 1;
      return 0;
    case WM_ACTIVATE:
      if (LOWORD(wParam) != WA_INACTIVE) OnActivate();
      return 0;
    case WM_PAINT:
      // A running screen paints itself.
      if (!m_bModeRunning) PaintMainWindow();
      return 0;
    case WM_CLOSE:
      return OnClose(hwnd);
    case WM_COMMAND:
      if (!m_bInCommand) OnCommand(LOWORD(wParam), hwnd);
      return 0;
    case kSoundEndedMessage:
      // Only a channel that exists, and only the end of the sound it plays
      // now: a late end of a replaced sound would restart a loop anew.
      if (g_Sound.IsCurrentEnd(LOWORD(wParam), lParam)) OnSoundEnded(LOWORD(wParam));
      return 0;
    default:
      return 0;
  }
}

// The click that activated the window must not reach the game.
void CQelBase::OnActivate() {
  while (PumpOnce() && (m_pKeyManager->IsPressed(KEY_DECIDE, &m_ptCursor) ||
                        m_pKeyManager->IsPressed(KEY_CANCEL, &m_ptCursor))) {
  }
}

void CQelBase::PaintMainWindow() {
  HDC dc = nullptr;  // any DC means the window
  BlitToWindow(0, 0, 0, 0, 1024, 600, dc);
  PaintBorders(dc);
  PresentStretched(nullptr, nullptr);
}

// The game's own yes/no box asks when it can, else the system box.
LRESULT CQelBase::OnClose(HWND hwnd) {
  if (m_bClosing) return 1;
  m_bClosing = true;
  int answer = RunMsgBox(MSGBOX_QUIT);
  if (answer == -1)
    answer = plat::Get().MessageBox(hwnd, SjisText(u8"終了してもよろしいですか？"), SjisText(u8"確認"),
                                    MB_OKCANCEL);
  LRESULT result = 1;
  if (answer == 1) {
    g_App.m_nState = 3;
    plat::Get().DestroyWindow(hwnd);
    result = 0;
  }
  m_bClosing = false;
  return result;
}

void CQelBase::OnCommand(int command, HWND hwnd) {
  m_bInCommand = true;
  switch (command) {
    case IDM_VERSION: {
      // The version dialog as a box: its version line and the title.
      g_App.m_bDialogOpen = 1;
      std::string text = std::string("Ver.1.00\n") + g_szTitle;
      plat::Get().MessageBox(hwnd, text, SjisText(u8"バージョン情報"), MB_OK);
      g_App.m_bDialogOpen = 0;
      break;
    }
    case IDM_BACK_TO_TITLE:
      BackToTitle(hwnd);
      break;
    case IDM_QUIT:
      plat::Get().PostMessage(hwnd, WM_CLOSE, 0, 0);
      break;
    default:
      break;
  }
  m_bInCommand = false;
}
