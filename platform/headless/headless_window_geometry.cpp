// The windows' geometry: rectangles with a fixed frame, a caption and a menu
// bar, the client area on the screen, the system's metrics.
#include <algorithm>

#include "platform/headless/headless_platform.h"

namespace plat {

namespace {

// Every bit of WS_CAPTION must be set, not just one; ClientRectOnScreen and AdjustWindowRect share
// this test, so their insets match.
bool HasFrame(uint32_t style) { return (style & WS_CAPTION) == WS_CAPTION; }

}  // namespace

bool HeadlessPlatform::SetWindowPos(HWND hwnd, bool topmost, int x, int y, int cx, int cy) {
  return Change(hwnd, [&](Window& w) {
    w.topmost = topmost;
    // A negative size is clamped to 0 so right never falls below left: x=10 and cx=-5 give
    // left=right=10.
    w.rect = RECT{x, y, x + std::max(cx, 0), y + std::max(cy, 0)};
  });
}

bool HeadlessPlatform::SetWindowTopmost(HWND hwnd, bool topmost) {
  return Change(hwnd, [&](Window& w) { w.topmost = topmost; });
}

// The stored rectangle of a child is relative to its parent's client area, so it is moved to
// screen coordinates by recursing up the parents before the frame, caption and menu are taken off.
RECT HeadlessPlatform::ClientRectOnScreen(const Window& w) const {
  RECT r = w.rect;
  if (const Window* parent = w.desc.parent != nullptr ? Find(w.desc.parent) : nullptr) {
    const RECT origin = ClientRectOnScreen(*parent);
    r = RECT{r.left + origin.left, r.top + origin.top, r.right + origin.left, r.bottom + origin.top};
  }
  if (HasFrame(w.style)) {
    r.left += kFrameX;
    r.right -= kFrameX;
    r.top += kFrameY + kCaptionHeight;
    r.bottom -= kFrameY;
  }
  if (w.hasMenu) r.top += kMenuHeight;
  // A window smaller than its frame and menu gets an empty rectangle at its client corner rather
  // than an inverted one.
  r.right = std::max(r.right, r.left);
  r.bottom = std::max(r.bottom, r.top);
  return r;
}

bool HeadlessPlatform::GetClientRect(HWND hwnd, RECT* out) {
  return out != nullptr && Change(hwnd, [&](const Window& w) {
    // Only the size is returned, with origin 0,0; the screen offset is used by ClientToScreen and
    // ScreenToClient.
    const RECT c = ClientRectOnScreen(w);
    // A minimised window has no client area, as on Windows.
    *out = w.iconic ? RECT{} : RECT{0, 0, c.right - c.left, c.bottom - c.top};
  });
}

// A child reports its client area on the screen; a top-level window reports its stored outer
// rectangle.
bool HeadlessPlatform::GetWindowRect(HWND hwnd, RECT* out) {
  return out != nullptr &&
         Change(hwnd, [&](const Window& w) { *out = w.desc.parent ? ClientRectOnScreen(w) : w.rect; });
}

// A sign of +1 adds the client origin and -1 subtracts it: with the origin at (108,80), (5,5)
// becomes (113,85) and back again.
bool HeadlessPlatform::MovePoint(HWND hwnd, POINT* p, int sign) {
  return p != nullptr && Change(hwnd, [&](const Window& w) {
    const RECT c = ClientRectOnScreen(w);
    p->x += sign * c.left;
    p->y += sign * c.top;
  });
}

bool HeadlessPlatform::ClientToScreen(HWND hwnd, POINT* p) { return MovePoint(hwnd, p, 1); }

bool HeadlessPlatform::ScreenToClient(HWND hwnd, POINT* p) { return MovePoint(hwnd, p, -1); }

// Adds back the insets that ClientRectOnScreen removes for a top-level window of the same style
// and menu; unlike it, nothing is clamped.
RECT HeadlessPlatform::AdjustWindowRect(const RECT& client, uint32_t style, bool withMenu) {
  RECT r = client;
  if (HasFrame(style)) {
    r.left -= kFrameX;
    r.right += kFrameX;
    r.top -= kFrameY + kCaptionHeight;
    r.bottom += kFrameY;
  }
  if (withMenu) r.top -= kMenuHeight;
  return r;
}

int HeadlessPlatform::GetSystemMetric(Metric which) {
  // The lock covers the desktop size; a Metric outside the cases gives 0.
  std::lock_guard<std::mutex> lock(m_Mutex);
  switch (which) {
    case Metric::ScreenWidth: return m_nDesktopW;
    case Metric::ScreenHeight: return m_nDesktopH;
    case Metric::FixedFrameX: return kFrameX;
    case Metric::FixedFrameY: return kFrameY;
    case Metric::MenuHeight: return kMenuHeight;
    case Metric::CaptionHeight: return kCaptionHeight;
  }
  return 0;
}

bool HeadlessPlatform::IsTopmost(HWND hwnd) const {
  return Query(hwnd, false, [](const Window& w) { return w.topmost; });
}

}  // namespace plat
