// How the 1024 x 600 picture reaches the display, and the window placement that
// goes with it. Screen mode 0 is the window, 1 full screen stretched, 2 full
// screen at 1024 x 600.
#pragma once
#include "frame/window.h"
#include "platform/platform.h"

extern int g_nScreenMode;
extern int g_nScreenWidth;   // the display's size, read again whenever the style changes
extern int g_nScreenHeight;
extern int g_nWindowOuterWidth;
extern int g_nWindowOuterHeight;
extern int g_nMenuHeight;
extern const plat::Menu* g_hMenu;  // the menu of the window mode
extern int g_bMenuShown;           // the menu bar is attached

// The window mode's style, and the bits the full-screen style clears (WS_POPUP
// is set again).
constexpr uint32_t kWindowModeStyle = 0x82CA0000u;
constexpr uint32_t kFullScreenMask = 0x80CA0000u;

// Start-up placement: a 1024 x 600 client area with the menu bar, centred on the desktop.
void CentreWindow(CWindow* window, const WindowCreateParams& cs);
// 0 when the style would not change (nothing happens), else 1: the new style,
// the metrics read again and the window placed for the current mode.
int ApplyWindowStyle(uint32_t clear, uint32_t set);
void ReapplyWindowPlacement();
// The height of the first listed mode of that width taller than `height`, or -1.
int FindTallerMode(int width, int height);
// 1, or 0 when the display could not be changed to the listed mode.
int SetDisplayModeIndex(int index);
// In mode 1: the presenter, made once; then the window covers the screen.
void CreateStretchPresenter();

// Re-enters a mode after deactivation, or leaves to the window mode (0).
void SetScreenModeOnActivate(HWND hwnd, int mode);
// The settings screen's switch.
void SetScreenMode(HWND hwnd, int mode);
// The engine start-up's entry into full screen when the settled mode is 1 or 2.
void EnterStartupScreenMode(HWND hwnd);

// The screen mode the environment asks for (QEL_SCREEN_MODE = 0, 1 or 2), else -1.
int ScreenModeFromEnvironment();
// Start-up, after the settings are read: a mode asked for (0 to 2) is this
// run's alone, and g_nScreenMode takes it while the player's choice is kept
// for system.dat; -1 leaves the choice as the run's mode.
void StartScreenModeForRun(int asked);
// The player's choice of mode, which system.dat keeps: the saved one while
// the run follows the environment, else the mode in force. Picking a mode on
// the settings screen (SetScreenMode) makes it the choice.
int ChosenScreenMode();

// Selects the save screen's comment box for a mode (0 in mode 1, 1 otherwise)
// through what the top of the program registers (nothing when none is).
void SwitchSaveCommentBox(int index);
void SetSaveCommentBoxSwitch(void (*select)(int index));
