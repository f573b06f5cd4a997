// What the X server says must not end the program before the shutdown has
// written what it writes. Xlib's own handlers end the process on any error
// (such as one about the frame of a window that the window manager tears
// down while we still speak of it) and on a lost display connection. Ours
// log the first error and go on; a lost connection, after which SDL can do
// nothing safely, has the platform's last words run (the window's end, at
// which the engine writes its files) and ends the process with code 0.
#pragma once
#include <functional>

namespace plat {

// When SDL's video driver is X11, after SDL_Init (which installs SDL's own);
// nothing on other drivers. `lastWords` runs once, in this process only, on
// the thread that met the loss.
void InstallXErrorHandlers(std::function<void()> lastWords);

}  // namespace plat
