// The program's window icon, a resource the executable carries: drawn by
// tools/icongen and compiled in at build time.
#pragma once
#include <cstdint>

struct SDL_Window;

namespace plat {

constexpr int kWindowIconSize = 32;
// 0xAARRGGBB, straight alpha, rows from the top.
extern const uint32_t kWindowIconPixels[kWindowIconSize * kWindowIconSize];

// Gives the window the icon; false when SDL could not take it.
bool SetWindowIcon(SDL_Window* window);

}  // namespace plat
