#include "app/qel_base.h"

#include <cstring>
#include <string>

#include "app/app_base.h"
#include "frame/menu.h"
#include "frame/message_pump.h"
#include "graphics/screen_mode.h"
#include "frame/sjis_text.h"
#include "frame/window.h"
#include "graphics/virtual_screen.h"
#include "platform/platform.h"

char g_szTitle[64] = "";

int CQelBase::Init(CKeyManager* keyManager, CWindow* window) {
  m_pKeyManager = keyManager;
  m_hWnd = window->Handle();
  std::strcpy(g_szTitle, "Yorvane");
  g_hMenu = &MainMenu();
  if (g_nScreenMode == 0) {
    window->SetMenu(g_hMenu);
    plat::Get().DrawMenuBar(m_hWnd);
    g_bMenuShown = 1;
  }
  // A screen that cannot be made has been reported; start-up goes on.
  VsCreateAll(m_hWnd);
  VsClear(g_pVsFront, 0);
  m_bQuit = 0;
  return 1;
}

void CQelBase::Run() {
  while (PumpOnce()) {
  }
  Release();
}

int CQelBase::PumpOnce() {
  PumpOneMessage(&m_dwLastPass);
  return m_bQuit ? 0 : 1;
}

void CQelBase::Release() {
  VsReleaseAll();
  plat::Get().PostQuitMessage(0);
}

LRESULT CQelBase::OnMessage(HWND hwnd, uint32_t msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_DESTROY:
      m_bQuit = 1;
      return 0;
    case WM_CLOSE:
      return OnClose(hwnd);
    case WM_COMMAND:
      if (!m_bInCommand) OnCommand(LOWORD(wParam), hwnd);
      return 0;
    default:
      return 0;
  }
}

// The close is not asked about yet: it is taken as confirmed.
LRESULT CQelBase::OnClose(HWND hwnd) {
  if (m_bClosing) return 1;
  m_bClosing = true;
  g_App.m_nState = 3;
  plat::Get().DestroyWindow(hwnd);
  m_bClosing = false;
  return 0;
}

void CQelBase::OnCommand(int command, HWND hwnd) {
  m_bInCommand = true;
  switch (command) {
    case IDM_VERSION: {
      g_App.m_bDialogOpen = 1;
      std::string text = std::string("Ver.1.00\n") + g_szTitle;
      plat::Get().MessageBox(hwnd, text, SjisText(u8"バージョン情報"), MB_OK);
      g_App.m_bDialogOpen = 0;
      break;
    }
    case IDM_QUIT:
      plat::Get().PostMessage(hwnd, WM_CLOSE, 0, 0);
      break;
    default:
      break;
  }
  m_bInCommand = false;
}
