/*
 * Converts points between the window's client area and the fixed 1024 x 600 picture, given the
 * rectangle the picture occupies there, and reads or moves the cursor through that conversion. The
 * rectangle comes from the screen mode, and the whole client area replaces it while the flag set
 * by StandPictureWhereTheAviStood is on. Every cursor function goes through CurrentPictureArea, so
 * each follows both the mode and the flag. BorderRects derives the black bars from the same
 * rectangle.
 */
#include "graphics/screen/screen_coords.h"

#include <algorithm>
#include <cstdint>

#include "graphics/app_graphics.h"
#include "frame/key_manager.h"
#include "graphics/screen/screen_mode.h"
#include "frame/window.h"
#include "graphics/picture/int_range.h"
#include "platform/platform.h"

namespace {

// The range of a signed 16-bit coordinate, to which SetCursorGamePos holds client points.
constexpr int kCursorMin = INT16_MIN;
constexpr int kCursorMax = INT16_MAX;

bool s_bWhereTheAviStood = false;

}  // namespace

void StandPictureWhereTheAviStood(bool standing) { s_bWhereTheAviStood = standing; }

// Falls back to `placed` when the flag is off, when the client rectangle cannot be read, or when
// it has no width or height.
PictureArea SeenPictureArea(const PictureArea& placed) {
  RECT client;
  if (!s_bWhereTheAviStood || !plat::Get().GetClientRect(g_hMainWnd, &client) || client.right <= 0 ||
      client.bottom <= 0)
    return placed;
  return PictureArea{0, 0, client.right, client.bottom};
}

PictureArea CurrentPictureArea() { return SeenPictureArea(ModePictureArea()); }

// In mode 1, the presenter's own area is used once it is initialised; before that, the stretch is
// computed from the display size.
PictureArea ModePictureArea() {
  if (g_nScreenMode == 1) {
    const CD3DPresenter* presenter = AppGraphics().m_pPresenter;
    if (presenter != nullptr && presenter->Initialised()) return presenter->Area();
    return StretchDestination(g_nScreenWidth, g_nScreenHeight);
  }
  if (g_nScreenMode == 2 && AppGraphics().m_pWindow != nullptr) {
    return PictureArea{AppGraphics().m_pWindow->GetOffsetX(), AppGraphics().m_pWindow->GetOffsetY(), 1024, 600};
  }
  return PictureArea{0, 0, 1024, 600};
}

// Example: with area x 100 and width 2048, client x 612 gives (612 - 100) * 1024 / 2048 = 256; the
// 64-bit product cannot overflow before the division.
POINT ClientToPicture(const PictureArea& area, POINT client) {
  if (area.width <= 0 || area.height <= 0) return client;
  return POINT{SaturateToInt((int64_t{client.x} - area.x) * 1024 / area.width),
               SaturateToInt((int64_t{client.y} - area.y) * 600 / area.height)};
}

// The inverse scaling with no empty-area test: picture x 256 in the area above gives 2048 * 256 /
// 1024 + 100 = 612.
POINT PictureToClient(const PictureArea& area, POINT picture) {
  return POINT{SaturateToInt(int64_t{area.width} * picture.x / 1024 + area.x),
               SaturateToInt(int64_t{area.height} * picture.y / 600 + area.y)};
}

void ClientToGame(POINT* pt) { *pt = ClientToPicture(CurrentPictureArea(), *pt); }

void GetMouseClientPos(POINT* pt) {
  *pt = AppGraphics().m_pKeyManager != nullptr ? AppGraphics().m_pKeyManager->m_ptCursor : POINT{};
}

void GetMouseGamePos(POINT* pt) {
  GetMouseClientPos(pt);
  ClientToGame(pt);
}

void GetCursorGamePos(POINT* pt) {
  plat::IPlatform& p = plat::Get();
  POINT screen;
  p.GetCursorPos(&screen);
  p.ScreenToClient(g_hMainWnd, &screen);
  *pt = screen;
  ClientToGame(pt);
}

void SetCursorGamePos(POINT pt) {
  // Window messages carry cursor positions in 16 bits; held there, a point
  // off every desktop still leaves room to add the window's place.
  POINT client = PictureToClient(CurrentPictureArea(), pt);
  client.x = std::clamp(client.x, kCursorMin, kCursorMax);
  client.y = std::clamp(client.y, kCursorMin, kCursorMax);
  // The key manager takes the clamped client point even when the conversion to screen coordinates
  // below fails and the system cursor stays where it was.
  if (AppGraphics().m_pKeyManager != nullptr) AppGraphics().m_pKeyManager->m_ptCursor = client;
  plat::IPlatform& p = plat::Get();
  if (!p.ClientToScreen(g_hMainWnd, &client)) return;
  p.SetCursorPos(client.x, client.y);
}

void SetCursorGamePosXY(int x, int y) { SetCursorGamePos(POINT{x, y}); }

void MoveCursorSmooth(POINT pt) {
  if (AppGraphics().m_pKeyManager != nullptr)
    AppGraphics().m_pKeyManager->m_Mouse.StartGlide(PictureToClient(CurrentPictureArea(), pt));
}

// In mode 1, bars sit left and right when the picture is offset horizontally, otherwise above and
// below; the second bar mirrors the first. Example: x 240 and width 1440 give bars 0 to 240 and
// 1680 to 1920.
int BorderRects(int mode, const PictureArea& a, RECT out[2]) {
  if (mode == 1) {
    if (a.x != 0) {
      out[0] = RECT{0, 0, a.x, a.height};
      out[1] = RECT{a.x + a.width, 0, 2 * a.x + a.width, a.height};
      return 2;
    }
    if (a.y != 0) {
      out[0] = RECT{0, 0, a.width, a.y};
      out[1] = RECT{0, a.y + a.height, a.width, 2 * a.y + a.height};
      return 2;
    }
    return 0;
  }
  // Mode 2 uses the fixed 1024 x 600 picture size instead of the area's size, and returns 0 when
  // both offsets are 0.
  if (mode == 2) {
    // Bars beside the picture take the whole client height.
    if (a.x != 0) {
      out[0] = RECT{0, 0, a.x, 2 * a.y + 600};
      out[1] = RECT{a.x + 1024, 0, 2 * a.x + 1024, 2 * a.y + 600};
      return 2;
    }
    if (a.y != 0) {
      out[0] = RECT{0, 0, 1024, a.y};
      out[1] = RECT{0, a.y + 600, 1024, 2 * a.y + 600};
      return 2;
    }
  }
  return 0;
}
