// The real platform on SDL's X11 driver, where a display is at hand: an error
// the X server reports does not end the program, and a connection the server
// drops ends the program with code 0 once its window has heard of its end
// (where the engine writes its files).
// Each case runs in a process of its own. Without a display (DISPLAY unset or
// unreachable) they are skipped: the unit tests need none. Run them with
// DISPLAY naming an X server, an Xvfb with a window manager for instance.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "platform/sdl/sdl_platform.h"

// After our headers: Xlib's macros (None, Bool, Status) would meet their names.
#include <SDL2/SDL.h>
#include <X11/Xlib.h>
#include <SDL2/SDL_syswm.h>
#include <dlfcn.h>

namespace {

// Xlib is loaded with SDL; its functions are taken from there.
template <class Fn>
Fn Xlib(const char* name) {
  return reinterpret_cast<Fn>(dlsym(RTLD_DEFAULT, name));
}

using OpenDisplayFn = Display* (*)(const char*);
using CloseDisplayFn = int (*)(Display*);
using SyncFn = int (*)(Display*, Bool);

bool DisplayAtHand() {
  const auto open = Xlib<OpenDisplayFn>("XOpenDisplay");
  const auto close = Xlib<CloseDisplayFn>("XCloseDisplay");
  if (std::getenv("DISPLAY") == nullptr || open == nullptr || close == nullptr) return false;
  Display* d = open(nullptr);
  if (d == nullptr) return false;
  close(d);
  return true;
}

bool g_bDestroyed = false;

LRESULT DestroyWatchingProc(HWND hwnd, uint32_t msg, WPARAM w, LPARAM l) {
  if (msg == WM_DESTROY) {
    g_bDestroyed = true;
    std::fprintf(stderr, "the window hears of its end\n");
  }
  return plat::Get().DefWindowProc(hwnd, msg, w, l);
}

// In the child: the platform on X11 with its window shown; the X11 window
// of it through SDL, the only window there is.
struct X11Game {
  X11Game() {
    setenv("SDL_VIDEODRIVER", "x11", 1);
    platform = std::make_unique<plat::SdlPlatform>();
    if (!platform->VideoReady()) std::_Exit(3);
    plat::Set(platform.get());
    plat::WindowDesc desc;
    desc.className = "QEL";
    desc.title = "x errors";
    desc.style = 0x82CA0000u;
    desc.width = 320;
    desc.height = 200;
    desc.proc = DestroyWatchingProc;
    hwnd = platform->CreateWindow(desc);
    if (hwnd == nullptr) std::_Exit(4);
    platform->ShowWindow(hwnd, SW_SHOW);
    SDL_Window* sdl = nullptr;
    for (Uint32 id = 1; id < 16 && sdl == nullptr; ++id) sdl = SDL_GetWindowFromID(id);
    SDL_VERSION(&info.version);
    if (sdl == nullptr || !SDL_GetWindowWMInfo(sdl, &info) || info.subsystem != SDL_SYSWM_X11) std::_Exit(5);
  }
  // Pumps until the window is gone, within a bound.
  bool PumpUntilDestroyed() {
    plat::Message m;
    for (int i = 0; i < 500 && !g_bDestroyed; ++i) {
      while (platform->PeekMessage(&m)) platform->DispatchMessage(m);
      platform->Sleep(10);
    }
    return g_bDestroyed;
  }
  std::unique_ptr<plat::SdlPlatform> platform;
  HWND hwnd = nullptr;
  SDL_SysWMinfo info{};
};

class XErrorsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!DisplayAtHand()) GTEST_SKIP() << "no X display";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
  }
};

TEST_F(XErrorsTest, AnErrorOnARequestDoesNotEndTheProgram) {
  EXPECT_EXIT(
      {
        X11Game game;
        // A window that does not exist, as one the window manager has torn down.
        using MapFn = int (*)(Display*, Window);
        Display* d = game.info.info.x11.display;
        Xlib<MapFn>("XMapWindow")(d, 0x1F);
        Xlib<SyncFn>("XSync")(d, False);
        plat::Message m;
        while (game.platform->PeekMessage(&m)) game.platform->DispatchMessage(m);
        std::_Exit(g_bDestroyed ? 6 : 0);
      },
      ::testing::ExitedWithCode(0), "X error");
}

TEST_F(XErrorsTest, ALostConnectionEndsTheProgramOnceTheWindowHeardOfIt) {
  EXPECT_EXIT(
      {
        X11Game game;
        // The server drops the program's connection, as when it goes away.
        using KillClientFn = int (*)(Display*, XID);
        Display* other = Xlib<OpenDisplayFn>("XOpenDisplay")(nullptr);
        if (other == nullptr) std::_Exit(7);
        Xlib<KillClientFn>("XKillClient")(other, game.info.info.x11.window);
        Xlib<SyncFn>("XSync")(other, False);
        std::_Exit(game.PumpUntilDestroyed() ? 0 : 8);
      },
      ::testing::ExitedWithCode(0), "connection to the display was lost.*hears of its end");
}

}  // namespace
