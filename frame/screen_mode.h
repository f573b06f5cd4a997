// How the 1024 x 600 picture reaches the display, and the window placement that
// goes with it. Screen mode 0 is the window, 1 full screen stretched, 2 full
// screen at 1024 x 600.
#pragma once
#include "frame/window.h"
#include "platform/platform.h"

extern int g_nScreenMode;
extern const plat::Menu* g_hMenu;  // the menu of the window mode
extern int g_bMenuShown;           // the menu bar is attached

// Start-up placement: a 1024 x 600 client area with the menu bar, centred on the desktop.
void CentreWindow(CWindow* window, const WindowCreateParams& cs);

// Re-enters a mode after deactivation, or leaves to the window mode (0).
void SetScreenModeOnActivate(HWND hwnd, int mode);
