/*
 * Gets rectangles of 32-bit pixels onto the window in each screen mode. In mode 1 rectangles are
 * only queued in the draw-rect collector, and PresentStretched later renders them through the
 * presenter. In the other modes they are uploaded into the platform's 1024 x 600 picture, which is
 * then presented where the current mode places it. Uploading and presenting are separate steps, so
 * BlitRectsToWindow can upload many rectangles under the screen lock and present once. Mode 2
 * shifts destinations by the window's offsets.
 */
#include "graphics/screen/window_present.h"

#include <algorithm>
#include <cstdint>

#include "graphics/app_graphics.h"
#include "graphics/screen/screen_coords.h"
#include "graphics/screen/screen_mode.h"
#include "frame/window.h"
#include "graphics/screen/d3d_presenter.h"
#include "graphics/screen/draw_rect.h"
#include "graphics/picture/int_range.h"
#include "graphics/screen/virtual_screen.h"
#include "platform/platform.h"

namespace {

// Each edge is clamped on its own, so a rectangle wholly off the picture collapses: left 1100 and
// right 1200 both become 1024, a width of 0.
RECT ClipToPicture(const RECT& r) {
  return RECT{std::clamp(r.left, 0, 1024), std::clamp(r.top, 0, 600), std::clamp(r.right, 0, 1024),
              std::clamp(r.bottom, 0, 600)};
}

}  // namespace

void PresentPictureWhereItLies() {
  PictureArea a = CurrentPictureArea();
  plat::Get().PresentPicture(g_hMainWnd, RECT{a.x, a.y, a.x + a.width, a.y + a.height});
}

bool UploadToPicture(const PixelBlock& source, int sx, int sy, int w, int h, int px, int py) {
  if (source.pBits == nullptr) return false;
  // Nothing is read outside the block nor written outside the picture.
  int64_t x = sx, y = sy, left = px, top = py, width = w, height = h;
  // Each axis is trimmed to the block's size and to the 1024 x 600 picture. If either axis keeps
  // nothing, this returns false and nothing is uploaded.
  if (!CutSpan(x, left, width, source.nWidth, 1024) || !CutSpan(y, top, height, source.nHeight, 600))
    return false;
  // The address of the first kept source pixel is its row times the pitch plus 4 bytes a pixel.
  // The pitch is passed along so the platform can step from row to row.
  plat::Get().UploadRect(source.pBits + y * source.nPitch + x * 4, source.nPitch,
                         RECT{static_cast<int>(left), static_cast<int>(top), static_cast<int>(left + width),
                              static_cast<int>(top + height)});
  return true;
}

void PutOnWindow(const PixelBlock& source, int sx, int sy, int w, int h, int dx, int dy) {
  // The client point is turned into a picture point through the mode's picture area before the
  // upload.
  const POINT at = ClientToPicture(ModePictureArea(), POINT{dx, dy});
  if (UploadToPicture(source, sx, sy, w, h, at.x, at.y)) PresentPictureWhereItLies();
}

void BlitToWindow(int sx, int sy, int dx, int dy, int w, int h, HDC dc) {
  // Mode 1 only records the rectangle for the stretched present, with no picture upload here.
  if (g_nScreenMode == 1) {
    if (AppGraphics().m_pDrawRect != nullptr) AppGraphics().m_pDrawRect->Add(dx, dy, sx, sy, w, h);
    return;
  }
  // VsPresent takes inclusive edges: sx 10 with w 20 gives right 29, and VsPresentOffset turns
  // that back into a width of 20. The 64-bit sum saturates instead of wrapping.
  const int right = SaturateToInt(int64_t{sx} + w - 1);
  const int bottom = SaturateToInt(int64_t{sy} + h - 1);
  if (g_nScreenMode == 2 && AppGraphics().m_pWindow != nullptr) {
    // Clamped as a picture point, then shifted.
    CWindow& window = *AppGraphics().m_pWindow;
    VsPresentOffset(dc, sx, sy, right, bottom, dx, dy, window.GetOffsetX(), window.GetOffsetY());
    return;
  }
  VsPresent(dc, sx, sy, right, bottom, dx, dy);
}

void BlitRectsToWindow(const std::vector<ScreenRect>& rects) {
  if (g_nScreenMode == 1) {
    if (AppGraphics().m_pDrawRect != nullptr)
      for (const ScreenRect& r : rects) AppGraphics().m_pDrawRect->Add(r.x, r.y, r.x, r.y, r.w, r.h);
    return;
  }
  const VirtualScreen* screen = g_pVsPresent;
  if (screen == nullptr || screen->m_pBits == nullptr) return;
  int offsetX = 0, offsetY = 0;
  if (g_nScreenMode == 2 && AppGraphics().m_pWindow != nullptr) {
    offsetX = AppGraphics().m_pWindow->GetOffsetX();
    offsetY = AppGraphics().m_pWindow->GetOffsetY();
  }
  const PixelBlock block{screen->m_pBits, kVsWidth * 4, kVsWidth, kVsHeight};
  const PictureArea area = ModePictureArea();
  bool uploaded = false;
  // The lock is held across every upload and the single present that follows.
  CLockHolder hold(&g_csScreen);
  for (const ScreenRect& r : rects) {
    const POINT at = ClientToPicture(area, POINT{SaturateToInt(int64_t{r.x} + offsetX), SaturateToInt(int64_t{r.y} + offsetY)});
    // The call comes before `|| uploaded` so that no later rectangle is skipped by
    // short-circuiting once one upload has succeeded.
    uploaded = UploadToPicture(block, r.x, r.y, r.w, r.h, at.x, at.y) || uploaded;
  }
  if (uploaded) PresentPictureWhereItLies();
}

void BitBltToWindow(HDC dc, int x, int y, int w, int h, const PixelBlock& source) {
  if (g_nScreenMode == 1) return;
  if (g_nScreenMode == 2 && AppGraphics().m_pWindow != nullptr) {
    x = SaturateToInt(int64_t{x} + AppGraphics().m_pWindow->GetOffsetX());
    y = SaturateToInt(int64_t{y} + AppGraphics().m_pWindow->GetOffsetY());
  }
  PutOnWindow(source, 0, 0, w, h, x, y);
}

void PresentStretched(const RECT* rect, const PixelBlock* pixels) {
  CD3DPresenter* presenter = AppGraphics().m_pPresenter;
  // This does nothing outside mode 1 or without a presenter.
  if (g_nScreenMode != 1 || presenter == nullptr) return;
  RECT src;
  RECT dst;
  if (rect != nullptr) {
    src = dst = *rect;
  } else if (AppGraphics().m_pDrawRect != nullptr) {
    // GetAndReset empties the collector, so each queued rectangle is rendered once.
    AppGraphics().m_pDrawRect->GetAndReset(&src, &dst);
  } else {
    return;
  }
  if (pixels != nullptr) {
    // A block of its own size is drawn from its own origin.
    src = RECT{0, 0, SaturateToInt(std::min<int64_t>(int64_t{dst.right} - dst.left, pixels->nWidth)),
               SaturateToInt(std::min<int64_t>(int64_t{dst.bottom} - dst.top, pixels->nHeight))};
  }
  // Source and destination are clipped separately. The drawn size comes from the clipped source,
  // and only the destination's corner is used.
  src = ClipToPicture(src);
  dst = ClipToPicture(dst);
  if (pixels != nullptr) {
    presenter->Render(pixels->pBits, dst.left, dst.top, src.right - src.left, src.bottom - src.top,
                      src.left, src.top, pixels->nWidth, pixels->nHeight);
    return;
  }
  // Without a block, the front screen's bits are the source.
  presenter->Render(g_pVsFrontBits, dst.left, dst.top, src.right - src.left, src.bottom - src.top,
                    src.left, src.top);
}

// The platform draws black wherever the picture is not: presenting the
// picture where it lies paints the bars.
void PaintBorders(HDC dc) {
  if (g_nScreenMode == 0) return;
  RECT bars[2];
  if (BorderRects(g_nScreenMode, CurrentPictureArea(), bars) == 0) return;
  // In mode 1 the bars wait until the presenter exists and is initialised.
  if (g_nScreenMode == 1 && (AppGraphics().m_pPresenter == nullptr || !AppGraphics().m_pPresenter->Initialised())) {
    return;
  }
  PresentPictureWhereItLies();
}
