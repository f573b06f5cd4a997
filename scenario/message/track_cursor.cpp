/*
 * Reports the game cursor for the active window. In screen modes 1 and 2 it attaches the menu bar
 * while the cursor's client y is 0 or above the client area, and detaches it otherwise.
 */
#include "scenario/message/track_cursor.h"

#include "graphics/screen/screen_coords.h"
#include "graphics/screen/screen_mode.h"
#include "platform/platform.h"
#include "scenario/message/game_cursor.h"

int MsgTrackCursor(HWND window, int* x, int* y) {
  plat::IPlatform& p = plat::Get();
  if (!window || p.GetActiveWindow() != window) return 0;
  GetGameCursorPos(x, y);
  if (g_nScreenMode != 1 && g_nScreenMode != 2) return 1;
  // The screen's top row: in mode 2 with borders the picture starts lower.
  POINT client;
  GetMouseClientPos(&client);
  const bool onTopRow = client.y <= 0;
  // g_bMenuShown makes only a change of row call SetMenu and DrawMenuBar, not every pass.
  if (onTopRow && !g_bMenuShown) {
    p.SetMenu(window, g_hMenu);
    p.DrawMenuBar(window);
    g_bMenuShown = 1;
  } else if (!onTopRow && g_bMenuShown) {
    p.SetMenu(window, nullptr);
    p.DrawMenuBar(window);
    g_bMenuShown = 0;
  }
  return 1;
}
