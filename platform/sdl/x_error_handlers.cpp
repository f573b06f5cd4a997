#include "platform/sdl/x_error_handlers.h"

#include <SDL.h>
#include <X11/Xlib.h>
#include <dlfcn.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace plat {

namespace {

std::atomic<bool> s_bErrorLogged{false};
std::atomic<bool> s_bLost{false};
pid_t s_nOwner = 0;  // the process whose last words these are, not a box's forked one
std::function<void()> s_LastWords;

using GetErrorTextFn = int (*)(Display*, int, char*, int);
GetErrorTextFn s_pfnGetErrorText = nullptr;

// An error on a request, such as one about a window the window manager has
// already torn down: the request had no effect, and that is all.
int OnXError(Display* display, XErrorEvent* e) {
  if (s_bErrorLogged.exchange(true)) return 0;
  char text[128] = "";
  if (s_pfnGetErrorText != nullptr) s_pfnGetErrorText(display, e->error_code, text, sizeof text);
  std::fprintf(stderr, "qel: X error %d (%s) on request %d.%d ignored; later ones are not shown\n",
               e->error_code, text, e->request_code, e->minor_code);
  return 0;
}

// Xlib would end the process once this returns, and the SDL call that met
// the loss cannot go on sanely: the last words are said here, and a loss met
// while saying them ends the process at once.
int OnXIoError(Display*) {
  if (s_bLost.exchange(true) || getpid() != s_nOwner) std::_Exit(0);
  std::fprintf(stderr, "qel: the connection to the display was lost\n");
  if (s_LastWords) s_LastWords();
  std::_Exit(0);
}

}  // namespace

void InstallXErrorHandlers(std::function<void()> lastWords) {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver == nullptr || std::strcmp(driver, "x11") != 0) return;
  // The Xlib SDL's driver runs on, not loaded anew.
  void* xlib = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
  if (xlib == nullptr) return;
  using SetErrorHandlerFn = XErrorHandler (*)(XErrorHandler);
  using SetIoErrorHandlerFn = XIOErrorHandler (*)(XIOErrorHandler);
  auto setError = reinterpret_cast<SetErrorHandlerFn>(dlsym(xlib, "XSetErrorHandler"));
  auto setIoError = reinterpret_cast<SetIoErrorHandlerFn>(dlsym(xlib, "XSetIOErrorHandler"));
  s_pfnGetErrorText = reinterpret_cast<GetErrorTextFn>(dlsym(xlib, "XGetErrorText"));
  s_nOwner = getpid();
  s_LastWords = std::move(lastWords);
  if (setError != nullptr) setError(OnXError);
  if (setIoError != nullptr) setIoError(OnXIoError);
  dlclose(xlib);  // SDL keeps it loaded
}

}  // namespace plat
