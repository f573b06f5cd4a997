// The display's modes and their switch, and the hand-over of the picture.
// Where the display server cannot switch modes (Wayland, the offscreen and
// dummy drivers, an X server without the size) a switch is refused and the
// engine shows the picture 1:1 on the desktop as it is.
#include <SDL.h>

#include <algorithm>
#include <cstring>

#include "platform/sdl/sdl_platform.h"

namespace plat {

namespace {

DisplayMode FromSdl(const SDL_DisplayMode& m) {
  // 24-bit formats of four bytes are what the engine counts as 32 bits.
  int bits = SDL_BYTESPERPIXEL(m.format) == 4 ? 32 : static_cast<int>(SDL_BITSPERPIXEL(m.format));
  return DisplayMode{m.w, m.h, bits, m.refresh_rate};
}

}  // namespace

int SdlPlatform::DisplayIndex() {
  SDL_Window* sdl = LiveSdlWindow();
  return sdl != nullptr ? std::max(0, SDL_GetWindowDisplayIndex(sdl)) : 0;
}

bool SdlPlatform::CanSwitchModes() const {
  const char* driver = m_bVideo ? SDL_GetCurrentVideoDriver() : nullptr;
  if (driver == nullptr) return false;
  for (const char* fixed : {"wayland", "offscreen", "dummy", "emscripten"}) {
    if (std::strcmp(driver, fixed) == 0) return false;
  }
  return true;
}

DisplayMode SdlPlatform::GetDesktopMode() {
  SDL_DisplayMode m{};
  if (!m_bVideo || !OnMainThread() || SDL_GetCurrentDisplayMode(DisplayIndex(), &m) != 0) {
    return DisplayMode{};
  }
  return FromSdl(m);
}

std::vector<DisplayMode> SdlPlatform::GetDisplayModes() {
  std::vector<DisplayMode> modes;
  if (!m_bVideo || !OnMainThread()) return modes;
  int display = DisplayIndex();
  int count = SDL_GetNumDisplayModes(display);
  for (int i = 0; i < count; ++i) {
    SDL_DisplayMode m{};
    if (SDL_GetDisplayMode(display, i, &m) == 0) modes.push_back(FromSdl(m));
  }
  return modes;
}

bool SdlPlatform::ChangeDisplayMode(int width, int height) {
  SDL_Window* sdl = LiveSdlWindow();
  if (sdl == nullptr || !OnMainThread() || !CanSwitchModes() || width <= 0 || height <= 0) {
    return false;
  }
  int display = DisplayIndex();
  SDL_DisplayMode now{};
  SDL_DisplayMode desktop{};
  if (SDL_GetCurrentDisplayMode(display, &now) != 0 ||
      SDL_GetDesktopDisplayMode(display, &desktop) != 0) {
    return false;
  }
  // The desktop's own size is the way back, not another full-screen mode.
  if (width == desktop.w && height == desktop.h) return RestoreDisplayMode();
  if (width == now.w && height == now.h) return true;
  SDL_DisplayMode want{now.format, width, height, now.refresh_rate, nullptr};
  SDL_DisplayMode got{};
  if (SDL_GetClosestDisplayMode(display, &want, &got) == nullptr || got.w != width ||
      got.h != height) {
    return false;
  }
  if (SDL_SetWindowDisplayMode(sdl, &got) != 0 ||
      SDL_SetWindowFullscreen(sdl, SDL_WINDOW_FULLSCREEN) != 0) {
    return false;
  }
  // Some servers accept the request and keep their size: that is a refusal.
  if (SDL_GetCurrentDisplayMode(display, &now) != 0 || now.w != width || now.h != height) {
    SDL_SetWindowFullscreen(sdl, 0);
    return false;
  }
  m_bModeChanged = true;
  RefreshGeometry();
  return true;
}

bool SdlPlatform::RestoreDisplayMode() {
  if (!m_bModeChanged) return true;
  SDL_Window* sdl = LiveSdlWindow();
  if (!OnMainThread()) return false;
  m_bModeChanged = false;
  // Leaving full screen gives the display its own mode back; a destroyed window already did.
  bool ok = sdl == nullptr || SDL_SetWindowFullscreen(sdl, 0) == 0;
  if (sdl != nullptr) RefreshGeometry();
  return ok;
}

void SdlPlatform::UploadRect(const void* pixels, int pitch, const RECT& dest) {
  m_Picture.Upload(pixels, pitch, dest);
  if (!OnMainThread()) WakeMain();
}

// Drawn by the main thread's next pump, whoever offered the frame.
void SdlPlatform::PresentPicture(HWND hwnd, const RECT& dest) {
  m_Picture.Show(dest);
  if (!OnMainThread()) WakeMain();
}

void SdlPlatform::UploadOverlay(const void* pixels, int pitch) {
  m_Cover.Upload(pixels, pitch, RECT{0, 0, kPictureWidth, kPictureHeight});
  if (!OnMainThread()) WakeMain();
}

void SdlPlatform::ShowOverlay(bool shown) {
  if (shown) {
    m_Cover.Show(RECT{0, 0, kPictureWidth, kPictureHeight});
  } else {
    m_Cover.Hide();
  }
  if (!OnMainThread()) WakeMain();
}

}  // namespace plat
