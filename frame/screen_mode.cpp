/*
 * Places the start-up window and records the screen mode; CentreWindow also sets the key manager's
 * logical area, which decides where mouse clicks count.
 */
#include "frame/screen_mode.h"

#include <algorithm>

#include "frame/app_base.h"
#include "frame/key_manager.h"

int g_nScreenMode = 0;
const plat::Menu* g_hMenu = nullptr;
int g_bMenuShown = 0;

void CentreWindow(CWindow* window, const WindowCreateParams& cs) {
  plat::IPlatform& p = plat::Get();
  RECT outer = p.AdjustWindowRect(RECT{0, 0, 1024, 600}, cs.style, true);
  int w = outer.right - outer.left;
  int h = outer.bottom - outer.top;
  // Example: a 1920-wide desktop and a 1040-wide frame give x = 440; a desktop narrower than the
  // frame gives max(1, ...) / 2 = 0.
  int x = std::max(1, p.GetSystemMetric(plat::Metric::ScreenWidth) - w) / 2;
  int y = std::max(1, p.GetSystemMetric(plat::Metric::ScreenHeight) - h) / 2;
  window->SetPos(false, x, y, w, h, 0);
  if (g_App.m_pKeyManager) g_App.m_pKeyManager->SetLogicalArea(1024, 600);
}

// Only the window mode exists so far: the mode is recorded and nothing is switched.
void SetScreenModeOnActivate(HWND hwnd, int mode) { g_nScreenMode = mode; }
