// The geometry of the main window and its text boxes as sdl_platform.h
// counts it: placing and sizing, the outer and client rectangles, client and
// screen coordinates, the frame's metrics, and what the window manager
// reports back.
#include <SDL.h>

#include <algorithm>

#include "platform/sdl/sdl_window.h"

namespace plat {

SdlPlatform::Borders SdlPlatform::BordersFor(uint32_t style) const {
  return Captioned(style) ? m_Borders : Borders{};
}

int SdlPlatform::MenuStrip() const { return m_bMenu ? MenuBar::kHeight : 0; }

bool SdlPlatform::SetWindowPos(HWND hwnd, bool topmost, int x, int y, int cx, int cy) {
  if (TextBox* box = m_Boxes.Find(hwnd)) {
    std::lock_guard<std::mutex> lock(m_Mutex);
    // A size of 0 keeps the size.
    const int width = cx > 0 && cy > 0 ? cx : box->rect.right - box->rect.left;
    const int height = cx > 0 && cy > 0 ? cy : box->rect.bottom - box->rect.top;
    box->rect = RECT{x, y, x + width, y + height};
    Redraw();
    return true;
  }
  Window* w = Live(hwnd);
  if (w == nullptr) return false;
  SDL_Rect display{};
  if (IsFullScreenPlace(x, y, cx, cy, &display)) {
    EnterFullScreen(w, display);
  } else {
    LeaveFullScreen(w);
    PlaceInWindow(w, x, y, cx, cy);
  }
  SetWindowTopmost(hwnd, topmost);
  return true;
}

void SdlPlatform::PlaceInWindow(Window* w, int x, int y, int cx, int cy) {
  bool resized = false;
  {
    std::lock_guard<std::mutex> lock(m_Mutex);
    Borders b = BordersFor(m_nStyle);
    // A size of 0 keeps the size, as SWP_NOSIZE does.
    if (cx > 0 && cy > 0) {
      int width = std::max(1, cx - b.left - b.right);
      int height = std::max(1, cy - b.top - b.bottom);
      resized = width != m_nW || height != m_nH;
      m_nW = width;
      m_nH = height;
    }
    m_nX = x + b.left;
    m_nY = y + b.top;
  }
  if (resized) SDL_SetWindowSize(w->sdl, m_nW, m_nH);
  SDL_SetWindowPosition(w->sdl, m_nX, m_nY);
  if (resized) Resized(w);
}

void SdlPlatform::Resized(Window* w) {
  Relayout();
  w->redraw = true;
  w->paintPending = true;
}

bool SdlPlatform::SetWindowTopmost(HWND hwnd, bool topmost) {
  if (m_Boxes.Find(hwnd) != nullptr) return true;  // a box lies on its window
  Window* w = Live(hwnd);
  if (w == nullptr) return false;
  // A window on its way out is only hidden: its frame may be gone already.
  if (w->topmost != topmost && !w->destroying) SDL_SetWindowAlwaysOnTop(w->sdl, topmost ? SDL_TRUE : SDL_FALSE);
  w->topmost = topmost;
  return true;
}

bool SdlPlatform::GetClientRect(HWND hwnd, RECT* out) {
  std::lock_guard<std::mutex> lock(m_Mutex);
  if (TextBox* box = m_Boxes.Find(hwnd)) {
    *out = RECT{0, 0, box->rect.right - box->rect.left, box->rect.bottom - box->rect.top};
    return true;
  }
  if (hwnd == nullptr || hwnd != m_hWindow) return false;
  *out = RECT{0, 0, m_nW, std::max(0, m_nH - MenuStrip())};
  return true;
}

bool SdlPlatform::GetWindowRect(HWND hwnd, RECT* out) {
  std::lock_guard<std::mutex> lock(m_Mutex);
  if (TextBox* box = m_Boxes.Find(hwnd)) {
    *out = BoxOnScreen(*box);
    return true;
  }
  if (hwnd == nullptr || hwnd != m_hWindow) return false;
  Borders b = BordersFor(m_nStyle);
  *out = RECT{m_nX - b.left, m_nY - b.top, m_nX + m_nW + b.right, m_nY + m_nH + b.bottom};
  return true;
}

bool SdlPlatform::ClientToScreen(HWND hwnd, POINT* p) {
  std::lock_guard<std::mutex> lock(m_Mutex);
  if (TextBox* box = m_Boxes.Find(hwnd)) {
    const RECT r = BoxOnScreen(*box);
    *p = POINT{p->x + r.left, p->y + r.top};
    return true;
  }
  if (hwnd == nullptr || hwnd != m_hWindow) return false;
  p->x += m_nX;
  p->y += m_nY + MenuStrip();
  return true;
}

bool SdlPlatform::ScreenToClient(HWND hwnd, POINT* p) {
  std::lock_guard<std::mutex> lock(m_Mutex);
  if (TextBox* box = m_Boxes.Find(hwnd)) {
    const RECT r = BoxOnScreen(*box);
    *p = POINT{p->x - r.left, p->y - r.top};
    return true;
  }
  if (hwnd == nullptr || hwnd != m_hWindow) return false;
  p->x -= m_nX;
  p->y -= m_nY + MenuStrip();
  return true;
}

RECT SdlPlatform::AdjustWindowRect(const RECT& client, uint32_t style, bool withMenu) {
  std::lock_guard<std::mutex> lock(m_Mutex);
  Borders b = BordersFor(style);
  return RECT{client.left - b.left, client.top - b.top - (withMenu ? MenuBar::kHeight : 0),
              client.right + b.right, client.bottom + b.bottom};
}

int SdlPlatform::GetSystemMetric(Metric which) {
  switch (which) {
    case Metric::ScreenWidth:
    case Metric::ScreenHeight: {
      if (!m_bVideo) return 0;
      int display = m_pWindow != nullptr ? SDL_GetWindowDisplayIndex(m_pWindow->sdl) : 0;
      SDL_DisplayMode mode{};
      // The mode the display has now: a full-screen switch changes the metrics.
      if (SDL_GetCurrentDisplayMode(std::max(0, display), &mode) != 0) return 0;
      return which == Metric::ScreenWidth ? mode.w : mode.h;
    }
    case Metric::MenuHeight:
      return MenuBar::kHeight;
    default:
      break;
  }
  std::lock_guard<std::mutex> lock(m_Mutex);
  switch (which) {
    case Metric::FixedFrameX:
      return m_Borders.left;
    case Metric::FixedFrameY:
      return m_Borders.bottom;
    case Metric::CaptionHeight:
      return std::max(0, m_Borders.top - m_Borders.bottom);
    default:
      return 0;
  }
}

void SdlPlatform::RefreshGeometry() {
  Window* w = m_pWindow.get();
  int x = 0, y = 0, width = 0, height = 0;
  SDL_GetWindowPosition(w->sdl, &x, &y);
  SDL_GetWindowSize(w->sdl, &width, &height);
  int top = 0, left = 0, bottom = 0, right = 0;
  bool known = SDL_GetWindowBordersSize(w->sdl, &top, &left, &bottom, &right) == 0;
  std::lock_guard<std::mutex> lock(m_Mutex);
  m_nX = x;
  m_nY = y;
  m_nW = std::max(1, width);
  m_nH = std::max(1, height);
  // Decorations of a captioned window; a borderless one reports none, which
  // says nothing about the frame the caption would have.
  if (known && Captioned(m_nStyle)) m_Borders = Borders{left, top, right, bottom};
}

}  // namespace plat
