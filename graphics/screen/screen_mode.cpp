/*
 * Keeps the screen mode and the display metrics in globals, and switches between the window and
 * the two full-screen modes. A switch changes the display mode, the window style, the menu, the
 * stretch presenter and the comment box. Each style change goes through ApplyWindowStyle, which
 * waits for the display to settle, reads the metrics again, centres the game area and then places
 * the window for whatever g_nScreenMode holds at that moment. For that reason the mode must be set
 * before the style is applied. A mode taken from the environment is kept apart from the player's
 * choice in s_nChosenMode.
 */
#include "graphics/screen/screen_mode.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

#include "frame/error_box.h"
#include "graphics/app_graphics.h"
#include "frame/key_manager.h"
#include "frame/window.h"
#include "frame/sjis_text.h"
#include "graphics/screen/window_present.h"
#include "graphics/screen/d3d_presenter.h"
#include "graphics/screen/direct_draw.h"

int g_nScreenMode = 0;
int g_nScreenWidth = 0;
int g_nScreenHeight = 0;
int g_nWindowOuterWidth = 0;
int g_nWindowOuterHeight = 0;
int g_nMenuHeight = 0;
const plat::Menu* g_hMenu = nullptr;
int g_bMenuShown = 0;

namespace {

// The player's choice while the run is in a mode the environment asked for; -1 otherwise.
int s_nChosenMode = -1;

void SetLogicalArea(int width, int height) {
  if (AppGraphics().m_pKeyManager) AppGraphics().m_pKeyManager->SetLogicalArea(width, height);
}

void ReadMetrics() {
  plat::IPlatform& p = plat::Get();
  g_nScreenWidth = p.GetSystemMetric(plat::Metric::ScreenWidth);
  g_nScreenHeight = p.GetSystemMetric(plat::Metric::ScreenHeight);
  g_nMenuHeight = p.GetSystemMetric(plat::Metric::MenuHeight);
  // Only the width is set here; g_nWindowOuterHeight is set by PlaceWindow, and only in the
  // full-screen modes.
  g_nWindowOuterWidth = 1024 + 2 * p.GetSystemMetric(plat::Metric::FixedFrameX);
}

// The outer size of `client` with the style and the menu, centred on the screen.
void PlaceCentred(CWindow* window, const RECT& client, uint32_t style, bool topmost, int* w, int* h) {
  plat::IPlatform& p = plat::Get();
  RECT outer = p.AdjustWindowRect(client, style, true);
  *w = outer.right - outer.left;
  *h = outer.bottom - outer.top;
  // The position is half the spare space, and 0 when the window is as large as the screen or
  // larger. Example: screen 1920 and outer width 1030 give x 445.
  int x = std::max(1, g_nScreenWidth - *w) / 2;
  int y = std::max(1, g_nScreenHeight - *h) / 2;
  window->SetPos(topmost, x, y, *w, *h, 0);
}

// The placement of the current mode; `mode2Client` is the client rectangle of mode 2.
void PlaceWindow(uint32_t style, const RECT& mode2Client, bool mode2AreaIsOuter) {
  CWindow* window = AppGraphics().m_pWindow;
  if (window == nullptr) return;
  int w = 0;
  int h = 0;
  // The window mode places a 1024 x 600 client area that is not topmost, and returns before the
  // outer height is set.
  if (g_nScreenMode == 0) {
    PlaceCentred(window, RECT{0, 0, 1024, 600}, style, false, &w, &h);
    SetLogicalArea(1024, 600);
    return;
  }
  g_nWindowOuterHeight = 600 + 2 * plat::Get().GetSystemMetric(plat::Metric::FixedFrameY);
  RECT client = g_nScreenMode == 1 ? RECT{0, 0, g_nScreenWidth, g_nScreenHeight} : mode2Client;
  PlaceCentred(window, client, style, true, &w, &h);
  if (g_nScreenMode == 1) {
    SetLogicalArea(g_nScreenWidth, g_nScreenHeight);
  } else if (mode2AreaIsOuter) {
    SetLogicalArea(w, h);
  } else {
    SetLogicalArea(1024, 600);
  }
}

void AttachMenu(HWND hwnd) {
  plat::IPlatform& p = plat::Get();
  p.SetMenu(hwnd, g_hMenu);
  g_bMenuShown = g_hMenu != nullptr ? 1 : 0;
  p.DrawMenuBar(hwnd);
}

// Steps of entering a full-screen mode; `show` restores a minimised window,
// 0 at start-up (which neither shows the window nor selects a comment box).
void EnterFullScreen(HWND hwnd, int mode, int show) {
  plat::IPlatform& p = plat::Get();
  // The mode is set first: ApplyWindowStyle and CreateStretchPresenter below both read it to place
  // the window.
  g_nScreenMode = mode;
  // The desktop's mode is saved only once, while the record is still empty, so that re-entering
  // full screen keeps the first one.
  if (g_dmDesktop.dmPelsWidth == 0 || g_dmDesktop.dmPelsHeight == 0) SaveDesktopModeTo(&g_dmDesktop);
  // The result is not tested: a refused mode leaves the display as it is.
  if (mode == 2) ChangeDisplayMode(1024, 600);
  // Clears the mask's bits and sets WS_POPUP again. With show 0 the window is neither restored nor
  // is a comment box selected.
  ApplyWindowStyle(kFullScreenMask, WS_POPUP);
  if (show != 0 && p.IsIconic(hwnd)) p.ShowWindow(hwnd, show);
  p.SetMenu(hwnd, nullptr);
  g_bMenuShown = 0;
  CreateStretchPresenter();
  p.DrawMenuBar(hwnd);
  // The bars are black from the first frame on, before any repaint.
  PaintBorders(nullptr);
  if (show != 0) SwitchSaveCommentBox(mode == 1 ? 0 : 1);
}

// The way back to the window style, its menu and its comment box.
void ReturnToWindowStyle(HWND hwnd) {
  // Sets the mask's bits back and clears none.
  ApplyWindowStyle(0, kFullScreenMask);
  AttachMenu(hwnd);
  SwitchSaveCommentBox(1);
}

}  // namespace

void CentreWindow(CWindow* window, const WindowCreateParams& cs) {
  plat::IPlatform& p = plat::Get();
  // Only the screen size is read here, not the frame or menu metrics that ReadMetrics reads.
  g_nScreenWidth = p.GetSystemMetric(plat::Metric::ScreenWidth);
  g_nScreenHeight = p.GetSystemMetric(plat::Metric::ScreenHeight);
  int w = 0;
  int h = 0;
  PlaceCentred(window, RECT{0, 0, 1024, 600}, cs.style, false, &w, &h);
  SetLogicalArea(1024, 600);
}

int ApplyWindowStyle(uint32_t clear, uint32_t set) {
  CWindow* window = AppGraphics().m_pWindow;
  if (window == nullptr) return 0;
  plat::IPlatform& p = plat::Get();
  uint32_t old = p.GetWindowStyle(window->Handle());
  uint32_t style = (old & ~clear) | set;
  // An unchanged style returns 0 with no wait, no metric read and no placement.
  if (style == old) return 0;
  WaitForDisplayToSettle();
  window->SetLong(GWL_STYLE, static_cast<intptr_t>(style));
  ReadMetrics();
  window->CenterGameArea(g_nScreenWidth, g_nScreenHeight);
  // In mode 2, the client area is the picture centred by the window's offsets: twice each offset
  // plus 1024 or 600.
  PlaceWindow(style, RECT{0, 0, 2 * window->GetOffsetX() + 1024, 2 * window->GetOffsetY() + 600},
              true);
  return 1;
}

// The display may have changed size since the style last did: the metrics
// are read again first.
void ReapplyWindowPlacement() {
  CWindow* window = AppGraphics().m_pWindow;
  if (window == nullptr) return;
  ReadMetrics();
  PlaceWindow(plat::Get().GetWindowStyle(window->Handle()), RECT{0, 0, 1024, 600}, false);
}

int FindTallerMode(int width, int height) {
  CDirectDraw* dd = AppGraphics().m_pDDraw;
  if (dd == nullptr) return -1;
  // Modes are tested in list order; the first of equal width and strictly greater height wins, and
  // its height is returned, not its index.
  for (int i = 0; i < dd->ModeCount(); ++i) {
    int w = 0;
    int h = 0;
    dd->GetMode(i, &w, &h);
    if (w == width && h > height) return h;
  }
  return -1;
}

int SetDisplayModeIndex(int index) {
  CDirectDraw* dd = AppGraphics().m_pDDraw;
  if (dd == nullptr || index < 0 || index >= dd->ModeCount()) return 0;
  int w = 0;
  int h = 0;
  dd->GetMode(index, &w, &h);
  plat::IPlatform& p = plat::Get();
  // When the display already has the mode's size, the function reports success without changing
  // anything.
  if (w == p.GetSystemMetric(plat::Metric::ScreenWidth) &&
      h == p.GetSystemMetric(plat::Metric::ScreenHeight)) {
    return 1;
  }
  // A nonzero result from ChangeDisplayMode counts as failure. On success, the placement is redone
  // against the new metrics.
  if (ChangeDisplayMode(w, h) != 0) return 0;
  ReapplyWindowPlacement();
  return 1;
}

void CreateStretchPresenter() {
  // The presenter is made only in mode 1 and only once. If making it or its Init fails, an error
  // is shown and the function returns before the window is resized.
  if (g_nScreenMode == 1 && AppGraphics().m_pPresenter == nullptr) {
    AppGraphics().m_pPresenter = new (std::nothrow) CD3DPresenter;
    if (AppGraphics().m_pPresenter == nullptr) {
      ShowError(SjisText(u8"Direct3D インターフェースクラスの作成に失敗しました。").c_str());
      return;
    }
    if (!AppGraphics().m_pPresenter->Init(g_hMainWnd, g_nScreenWidth, g_nScreenHeight)) {
      ShowError(SjisText(u8"Direct3D インターフェースの作成に失敗しました。").c_str());
      return;
    }
  }
  if (AppGraphics().m_pWindow != nullptr) {
    // The window covers the screen from its origin, topmost in either full-screen mode.
    AppGraphics().m_pWindow->SetPos(g_nScreenMode != 0, 0, 0, g_nScreenWidth, g_nScreenHeight, 0);
  }
}

void SetScreenModeOnActivate(HWND hwnd, int mode) {
  if (mode == 0) {
    // Leaving on deactivation restores the display mode with ChangeDisplayMode(0, 0) and leaves
    // s_nChosenMode as it is.
    if (g_nScreenMode == 0) return;
    g_nScreenMode = 0;
    ChangeDisplayMode(0, 0);
    ReturnToWindowStyle(hwnd);
    return;
  }
  if (mode == g_nScreenMode) return;
  EnterFullScreen(hwnd, mode, SW_SHOWNORMAL);
}

void SetScreenMode(HWND hwnd, int mode) {
  s_nChosenMode = -1;  // the player's pick
  if (mode == 0) {
    if (g_nScreenMode == 0) return;
    g_nScreenMode = 0;
    // Returns to the display mode that has the desktop's saved size, when DirectDraw lists one;
    // otherwise only the style changes.
    int index = AppGraphics().m_pDDraw != nullptr
                    ? AppGraphics().m_pDDraw->FindMode(static_cast<int>(g_dmDesktop.dmPelsWidth),
                                               static_cast<int>(g_dmDesktop.dmPelsHeight))
                    : -1;
    if (index >= 0) SetDisplayModeIndex(index);
    ReturnToWindowStyle(hwnd);
    return;
  }
  if (mode == g_nScreenMode) return;
  // A switch between the two full-screen modes passes through the window mode and pauses 100 ms
  // before entering the new mode.
  if (g_nScreenMode != 0) {
    SetScreenMode(hwnd, 0);
    plat::Get().Sleep(100);
  }
  EnterFullScreen(hwnd, mode, SW_SHOWMAXIMIZED);
}

void EnterStartupScreenMode(HWND hwnd) {
  // Called when g_nScreenMode already holds the settled mode; show 0 keeps start-up from showing
  // the window or selecting a comment box.
  if (g_nScreenMode == 1 || g_nScreenMode == 2) EnterFullScreen(hwnd, g_nScreenMode, 0);
}

int ScreenModeFromEnvironment() {
  const char* v = std::getenv("QEL_SCREEN_MODE");
  // Only a single character from '0' to '2' is accepted: "01", "1 " and an unset variable all give
  // -1.
  if (v == nullptr || v[0] < '0' || v[0] > '2' || v[1] != '\0') return -1;
  return v[0] - '0';
}

void StartScreenModeForRun(int asked) {
  s_nChosenMode = -1;
  if (asked < 0) return;
  // Example: with a saved choice of 2 and an environment asking for 1, the run uses mode 1 and
  // ChosenScreenMode returns 2 until the player picks a mode.
  s_nChosenMode = g_nScreenMode;
  g_nScreenMode = asked;
}

int ChosenScreenMode() { return s_nChosenMode >= 0 ? s_nChosenMode : g_nScreenMode; }

namespace {
void (*s_pfnSelectCommentBox)(int) = nullptr;
}  // namespace

void SetSaveCommentBoxSwitch(void (*select)(int index)) { s_pfnSelectCommentBox = select; }

void SwitchSaveCommentBox(int index) {
  // Does nothing until a callback has been registered.
  if (s_pfnSelectCommentBox) s_pfnSelectCommentBox(index);
}
