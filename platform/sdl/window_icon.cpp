#include "platform/sdl/window_icon.h"

#include <SDL.h>

namespace plat {

bool SetWindowIcon(SDL_Window* window) {
  // SDL copies the pixels; the surface only lends them.
  SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(
      const_cast<uint32_t*>(kWindowIconPixels), kWindowIconSize, kWindowIconSize, 32,
      kWindowIconSize * 4, SDL_PIXELFORMAT_ARGB8888);
  if (icon == nullptr) return false;
  SDL_SetWindowIcon(window, icon);
  SDL_FreeSurface(icon);
  return true;
}

}  // namespace plat
