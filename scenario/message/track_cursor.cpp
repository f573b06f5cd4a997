#include "scenario/message/track_cursor.h"

#include "graphics/screen/screen_mode.h"
#include "platform/platform.h"
#include "scenario/message/game_cursor.h"

int MsgTrackCursor(HWND window, int* x, int* y) {
  plat::IPlatform& p = plat::Get();
  if (!window || p.GetActiveWindow() != window) return 0;
  GetGameCursorPos(x, y);
  if (g_nScreenMode != 1 && g_nScreenMode != 2) return 1;
  const bool onTopRow = *y <= 0;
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
