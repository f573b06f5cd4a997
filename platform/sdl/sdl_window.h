// The main window as the files of the SDL platform share it: what SdlPlatform
// keeps of its one top-level window. Private to platform/sdl.
#pragma once
#include <SDL.h>

#include <cstdint>

#include "platform/sdl/menu_bar.h"
#include "platform/sdl/sdl_platform.h"
#include "platform/sdl/window_renderer.h"

namespace plat {

inline bool Captioned(uint32_t style) { return (style & WS_CAPTION) == WS_CAPTION; }

struct SdlPlatform::Window {
  HWND handle = nullptr;
  SDL_Window* sdl = nullptr;
  WindowProc proc = nullptr;
  void* userData = nullptr;
  bool visible = false;
  // Minimised as the engine sees it. A restore by the system stays unseen
  // until its SC_RESTORE has been dispatched (`restoring`), so that the
  // handler meets a minimised window, as on Windows.
  bool iconic = false;
  bool restoring = false;
  bool paintPending = false;
  bool redraw = true;
  bool destroying = false;
  bool topmost = false;
  bool fullScreen = false;  // in the window system's full-screen state at our asking
  // A detach asked for while the bar was open, done when it closes.
  bool detachOnClose = false;
  MenuBar bar;
  WindowRenderer renderer;

  ~Window() {
    renderer.Release();
    if (sdl != nullptr) SDL_DestroyWindow(sdl);
  }
};

}  // namespace plat
