// The window icon the build draws: a picture with a transparent surround and
// an opaque design of several colours, which SDL takes for a window.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

#include "platform/sdl/window_icon.h"

namespace {

uint32_t At(int x, int y) { return plat::kWindowIconPixels[y * plat::kWindowIconSize + x]; }
uint32_t Alpha(uint32_t argb) { return argb >> 24; }

TEST(WindowIcon, HasATransparentSurroundAndAnOpaqueDesign) {
  constexpr int n = plat::kWindowIconSize;
  // The rounded corners let the desktop through; the middle is solid.
  for (auto [x, y] : {std::pair{0, 0}, {n - 1, 0}, {0, n - 1}, {n - 1, n - 1}}) {
    EXPECT_EQ(Alpha(At(x, y)), 0u) << x << "," << y;
  }
  EXPECT_EQ(Alpha(At(n / 2, n / 2)), 255u);
  int opaque = 0;
  std::set<uint32_t> colours;
  for (int i = 0; i < n * n; ++i) {
    const uint32_t p = plat::kWindowIconPixels[i];
    if (Alpha(p) == 255) ++opaque;
    if (Alpha(p) != 0) colours.insert(p & 0xFFFFFF);
    // Straight alpha: nothing shows where nothing covers.
    if (Alpha(p) == 0) {
      EXPECT_EQ(p, 0u) << i;
    }
  }
  EXPECT_GT(opaque, n * n * 3 / 4);
  EXPECT_GT(colours.size(), 16u);  // a picture, not a flat square
}

TEST(WindowIcon, SdlTakesItForAWindow) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
  SDL_Window* window = SDL_CreateWindow("icon", 0, 0, 64, 64, SDL_WINDOW_HIDDEN);
  ASSERT_NE(window, nullptr) << SDL_GetError();
  EXPECT_TRUE(plat::SetWindowIcon(window));
  SDL_DestroyWindow(window);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace
