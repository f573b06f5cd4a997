// Full screen: a captionless main window placed at its display's own
// rectangle is put in the window system's full-screen state. The window
// manager then shows it at (0, 0) at the screen's size without a frame (a
// move of our own would count with the frame it has not dropped yet); any
// other placement, or a caption, takes it out again. A display switched to a
// mode of ours holds the window in full screen already.
#include <SDL.h>

#include "platform/sdl/sdl_window.h"

namespace plat {

bool SdlPlatform::IsFullScreenPlace(int x, int y, int cx, int cy, SDL_Rect* display) {
  if (Captioned(m_nStyle) || SDL_GetDisplayBounds(DisplayIndex(), display) != 0) return false;
  return x == display->x && y == display->y && cx == display->w && cy == display->h;
}

void SdlPlatform::EnterFullScreen(Window* w, const SDL_Rect& display) {
  if (!w->fullScreen && !m_bModeChanged && !w->destroying &&
      SDL_SetWindowFullscreen(w->sdl, SDL_WINDOW_FULLSCREEN_DESKTOP) == 0) {
    w->fullScreen = true;
  }
  bool resized = false;
  {
    std::lock_guard<std::mutex> lock(m_Mutex);
    resized = m_nW != display.w || m_nH != display.h;
    m_nX = display.x;
    m_nY = display.y;
    m_nW = display.w;
    m_nH = display.h;
  }
  if (resized) Resized(w);
}

void SdlPlatform::LeaveFullScreen(Window* w) {
  if (!w->fullScreen) return;
  w->fullScreen = false;
  SDL_SetWindowFullscreen(w->sdl, 0);
}

}  // namespace plat
