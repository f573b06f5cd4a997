/*
 * Brings the process up around the engine core and takes it down again. Init builds the window,
 * DirectDraw, key manager, speaker table, DrawRect and core in that order. A failing step returns
 * 0 and keeps whatever was already built. Exit frees every pointer that is not null, so QelMain
 * calls it after any Init result. OnMessage moves m_nState through 0 before start-up ends, 1
 * active, 2 inactive, 3 after a confirmed close and 4 after WM_DESTROY.
 */
#include "app/app_base.h"

#include <cerrno>
#include <cstdlib>
#include <new>
#include <string>

#include "frame/key_manager.h"
#include "frame/menu.h"
#include "frame/message_pump.h"
#include "app/qel_base.h"
#include "frame/sjis_text.h"
#include "frame/window.h"
#include "graphics/screen/d3d_presenter.h"
#include "graphics/screen/direct_draw.h"
#include "graphics/screen/draw_rect.h"
#include "graphics/screen/screen_mode.h"
#include "platform/platform.h"

CAppBase g_App;

namespace {

constexpr uint32_t kMainWindowStyle =
    WS_POPUP | WS_CLIPCHILDREN | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;

// A start-up step failed: its message, then Init's result 0.
int StartupFailed(std::u8string_view text) {
  ShowError(SjisText(text).c_str());
  return 0;
}

template <class T>
void DeleteAndClear(T*& p) {
  delete p;
  // Nulling the pointer lets both Exit and the destructor run, so the mutex Exit already freed is
  // not freed a second time.
  p = nullptr;
}

}  // namespace

CAppBase::CAppBase() = default;

CAppBase::~CAppBase() { DeleteAndClear(m_hMutex); }

int CAppBase::Init() {
  m_nState = 0;
  m_bActive = m_bIconicFull = m_bDialogOpen = 0;
  if (!AcquireSingleInstance(&m_hMutex)) return 0;

  // Both time sources are one millisecond clock here, and the period needs no setting.
  m_nTimerMinPeriod = plat::Get().TimerMinPeriod();
  // A minimum timer period of 10 ms or more marks the clock as coarse.
  m_bCoarseTimer = m_nTimerMinPeriod >= 10 ? 1 : 0;

  int cpu = CheckCpu();
  // Only CheckCpu results 3 and 4 turn MMX on; every other result leaves it off.
  m_bUseMmx = (cpu == 3 || cpu == 4) ? 1 : 0;

  // Fails lets a test force this step, and a null from nothrow new takes the same error path as a
  // real allocation failure.
  m_pWindow = Fails(kStepWindowNew) ? nullptr : new (std::nothrow) CWindow;
  if (!m_pWindow) return StartupFailed(u8"Window Class の作成に失敗しました");
  // The application's own hook goes in first; the core and the key manager join only once the
  // core's Init has succeeded.
  m_pWindow->Hooks().Add(this);

  WindowCreateParams cs;
  cs.className = "QEL";
  cs.name = "Yorvane";
  cs.style = kMainWindowStyle;
  cs.cx = 1024;
  cs.cy = 600;
  cs.menu = &MainMenu();
  if (Fails(kStepWindowCreate) || m_pWindow->Create(&cs) != 0)
    return StartupFailed(u8"ウィンドウの作成に失敗しました。");
  HWND hwnd = m_pWindow->Handle();
  CentreWindow(m_pWindow, cs);

  m_pDDraw = Fails(kStepDDrawNew) ? nullptr : new (std::nothrow) CDirectDraw;
  if (!m_pDDraw) return StartupFailed(u8"DirectDrawクラスの作成に失敗しました。");
  if (Fails(kStepDDrawCreate) || !m_pDDraw->Create(hwnd))
    return StartupFailed(u8"DirectDrawクラスの初期化に失敗しました。");
  m_pDDraw->m_b32BitSurface = 1;

  m_pKeyManager = Fails(kStepKeyManagerNew) ? nullptr : new (std::nothrow) CKeyManager;
  if (!m_pKeyManager) return StartupFailed(u8"キーマネージャークラスの作成に失敗しました。");
  if (Fails(kStepKeyManagerInit) || !m_pKeyManager->Init(hwnd))
    return StartupFailed(u8"キーマネージャークラスの初期化に失敗しました。");
  m_pKeyManager->SetLogicalArea(1024, 600);

  m_pCharaCheck = Fails(kStepCharaCheckNew) ? nullptr : new (std::nothrow) CCharaCheck;
  if (!m_pCharaCheck) return StartupFailed(u8"キャラ識別チェッククラスの作成に失敗しました。");

  m_pDrawRect = Fails(kStepDrawRectNew) ? nullptr : new (std::nothrow) CDrawRect;
  if (!m_pDrawRect) return StartupFailed(u8"DrawRectクラスの作成に失敗しました。");

  m_pQelBase = Fails(kStepQelBaseNew) ? nullptr : new (std::nothrow) CQelBase;
  if (!m_pQelBase) return StartupFailed(u8"QELクラスの作成に失敗しました。");
  // Set before the core's Init so that its start-up can already reach it as the core state; Exit
  // clears it again before deleting the core.
  SetCoreState(m_pQelBase);
  // No message here, because the core shows its own; a copy redirected to the installed one also
  // stops here with 0, and Exit starts that copy.
  if (Fails(kStepQelBaseInit) || !m_pQelBase->Init(m_pKeyManager, m_pWindow)) return 0;

  m_pWindow->Hooks().Add(m_pQelBase);
  m_pWindow->Hooks().Add(m_pKeyManager);

  m_pWindow->Show(SW_SHOW);
  m_pWindow->SetForeground();
  m_pWindow->SetFocus();
  plat::Get().EnableIme(hwnd, false);
  // State 1 turns on the activation and restore handlers, which ignore their messages while the
  // state is still 0.
  m_nState = 1;
  return 1;
}

int CAppBase::Exit() {
  int code = 0;
  if (m_pWindow) {
    Tear(kTearWindow);
    // A start-up that failed leaves its window behind; no process end tidies it here.
    if (m_pWindow->Handle() && m_nState != 4) plat::Get().DestroyWindow(m_pWindow->Handle());
    DeleteAndClear(m_pWindow);
    g_hMainWnd = nullptr;
  }
  if (m_pPresenter) {
    Tear(kTearPresenter);
    m_pPresenter->Release();
    DeleteAndClear(m_pPresenter);
  }
  if (m_pDDraw) {
    Tear(kTearDDraw);
    m_pDDraw->ReleaseAll();
    DeleteAndClear(m_pDDraw);
  }
  if (m_pKeyManager) {
    Tear(kTearKeyManager);
    m_pKeyManager->ReleaseDevices();
    DeleteAndClear(m_pKeyManager);
  }
  if (m_hMutex) {
    Tear(kTearMutex);
    DeleteAndClear(m_hMutex);
  }
  // After the lock is given back, so that the installed copy can start.
  if (m_pQelBase && m_pQelBase->m_bRedirect) {
    Tear(kTearInstalledCopy);
    if (!m_pQelBase->StartInstalledCopy()) code = 1;
  }
  // Cleared before the core is deleted, so the global never points at a freed core.
  SetCoreState(nullptr);
  if (m_pQelBase) {
    Tear(kTearCore);
    DeleteAndClear(m_pQelBase);
  }
  if (m_pCharaCheck) {
    Tear(kTearCharaCheck);
    DeleteAndClear(m_pCharaCheck);
  }
  if (m_pDrawRect) {
    Tear(kTearDrawRect);
    DeleteAndClear(m_pDrawRect);
  }
  return code;
}

LRESULT CAppBase::OnMessage(HWND hwnd, uint32_t msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_DESTROY:
      OnDestroy(hwnd);
      return 0;
    case WM_ACTIVATE:
      OnActivate(hwnd, wParam);
      return 0;
    case WM_ACTIVATEAPP:
      OnActivateApp(hwnd, wParam);
      return 0;
    case WM_ERASEBKGND:
      // The first erase request answers 0 and every later one 1, which by the Windows convention
      // reports the background as already erased.
      if (!m_bErasedOnce) {
        m_bErasedOnce = true;
        return 0;
      }
      return 1;
    case WM_NCLBUTTONDOWN:
    case WM_NCLBUTTONDBLCLK:
      return wParam == HTSYSMENU ? 1 : 0;
    case WM_SYSKEYUP:
      if (wParam == VK_MENU) OnSysKeyUp(hwnd);
      return 0;
    case WM_SYSCOMMAND:
      return OnSysCommand(hwnd, wParam);
    case WM_EXITMENULOOP:
      // The click or key that chose a menu item must not reach the game.
      while (PumpOnce() && m_pKeyManager && m_pKeyManager->IsPressed(KEY_DECIDE, nullptr)) {
      }
      return 0;
    default:
      return 0;
  }
}

void CAppBase::OnDestroy(HWND hwnd) {
  // The saved data before anything is asked of the window system.
  if (m_pQelBase) m_pQelBase->WriteExitFiles();
  plat::IPlatform& p = plat::Get();
  p.ShowWindow(hwnd, SW_HIDE);
  p.SetWindowStyle(hwnd, WS_POPUP);
  PositionWindow(hwnd, nullptr, false, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  p.PostQuitMessage(0);
  // State 4 keeps later activation messages from changing the state and makes Exit skip
  // DestroyWindow.
  m_nState = 4;
}

void CAppBase::OnActivate(HWND hwnd, WPARAM wParam) {
  switch (LOWORD(wParam)) {
    case WA_INACTIVE:
      if (m_nState != 0 && m_nState != 3 && m_nState != 4) m_nState = 2;
      break;
    case WA_ACTIVE:
      if (m_nState == 0) break;
      // A HIWORD of 0 means the window is not minimized; only then is the full-screen mode left at
      // deactivation put back.
      if (m_bIconicFull && HIWORD(wParam) == 0) {
        m_bIconicFull = 0;
        plat::Get().ShowWindow(hwnd, SW_RESTORE);
        SetScreenModeOnActivate(hwnd, m_nSavedScreenMode);
      }
      if (m_nState != 3 && m_nState != 4) m_nState = 1;
      break;
    case WA_CLICKACTIVE:
      if (m_nState != 0 && m_nState != 3 && m_nState != 4) m_nState = 1;
      break;
    default:
      break;
  }
}

void CAppBase::OnActivateApp(HWND hwnd, WPARAM activated) {
  if (m_nState == 0 || m_nState == 4) return;
  if (activated) {
    m_bActive = 1;
    return;
  }
  m_bActive = 0;
  // Only screen modes 1 and 2 are left, and not while a dialog is open or after a confirmed quit;
  // the saved mode comes back on reactivation or SC_RESTORE.
  if ((g_nScreenMode == 1 || g_nScreenMode == 2) && !m_bDialogOpen && m_nState != 3) {
    m_nSavedScreenMode = g_nScreenMode;
    SetScreenModeOnActivate(hwnd, 0);
    plat::Get().ShowWindow(hwnd, SW_MINIMIZE);
    plat::Get().Sleep(100);
    m_bIconicFull = 1;
  }
}

LRESULT CAppBase::OnSysCommand(HWND hwnd, WPARAM command) {
  if (command == SC_RESTORE) {
    if (plat::Get().IsIconic(hwnd) && m_bIconicFull && m_nState != 0) {
      m_bIconicFull = 0;
      SetScreenModeOnActivate(hwnd, m_nSavedScreenMode);
    }
    return 0;
  }
  // The screen saver does not start while the program has the focus.
  return command == SC_SCREENSAVE ? 1 : 0;
}

void CAppBase::OnSysKeyUp(HWND hwnd) {
  // The menu bar is attached on the first Alt release in screen mode 1 or 2, and g_bMenuShown
  // keeps it from being set again.
  if ((g_nScreenMode == 1 || g_nScreenMode == 2) && !g_bMenuShown) {
    plat::Get().SetMenu(hwnd, g_hMenu);
    plat::Get().DrawMenuBar(hwnd);
    g_bMenuShown = 1;
  }
}

int QelMain() {
  // Exit runs after any Init result, so a failed or redirected start-up is still torn down and its
  // exit code returned.
  if (g_App.Init() == 1) g_App.m_pQelBase->Run();
  return g_App.Exit();
}
