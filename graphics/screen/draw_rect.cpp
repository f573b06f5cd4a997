/*
 * Gathers the source and destination rectangles of several blits into one bounding rectangle each,
 * so one transfer covers them all. Add saturates far edges to int, stores the first pair as given
 * and unions each later pair into it. GetAndReset hands out the bounds and starts over. A CUBitBlt
 * destroyed with a pair pending blits it to the window once.
 */
#include "graphics/screen/draw_rect.h"

#include <algorithm>
#include <cstdint>

#include "graphics/picture/int_range.h"
#include "graphics/screen/window_present.h"

namespace {

bool IsEmpty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

// The window system's union: an empty rectangle adds nothing.
RECT Union(const RECT& a, const RECT& b) {
  if (IsEmpty(a)) return IsEmpty(b) ? RECT{} : b;
  if (IsEmpty(b)) return a;
  return RECT{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
              std::max(a.bottom, b.bottom)};
}

}  // namespace

int CDrawRect::Reset() {
  m_rcSource = RECT{};
  m_rcDest = RECT{};
  m_bCollected = 0;
  return 0;
}

void CDrawRect::Add(int dx, int dy, int sx, int sy, int w, int h) {
  // The two unions are kept apart: Add(10, 20, 0, 0, 100, 50) then Add(200, 20, 190, 0, 30, 30)
  // gives destination {10, 20, 230, 70} and source {0, 0, 220, 50}.
  RECT src{sx, sy, SaturateToInt(int64_t{sx} + w), SaturateToInt(int64_t{sy} + h)};
  RECT dst{dx, dy, SaturateToInt(int64_t{dx} + w), SaturateToInt(int64_t{dy} + h)};
  if (!m_bCollected) {
    m_rcSource = src;
    m_rcDest = dst;
    m_bCollected = 1;
    return;
  }
  m_rcSource = Union(m_rcSource, src);
  m_rcDest = Union(m_rcDest, dst);
}

int CDrawRect::GetAndReset(RECT* source, RECT* dest) {
  if (source) *source = m_rcSource;
  if (dest) *dest = m_rcDest;
  return Reset();
}

CUBitBlt::~CUBitBlt() {
  if (m_bCollected) {
    BlitToWindow(m_rcSource.left, m_rcSource.top, m_rcDest.left, m_rcDest.top,
                 SaturateToInt(int64_t{m_rcDest.right} - m_rcDest.left),
                 SaturateToInt(int64_t{m_rcDest.bottom} - m_rcDest.top), nullptr);
  }
  Reset();
}
