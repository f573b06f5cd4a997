#include "platform/sdl/changed_area.h"

#include <algorithm>
#include <cstdint>

namespace plat {

namespace {

RECT Union(const RECT& a, const RECT& b) {
  return RECT{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
              std::max(a.bottom, b.bottom)};
}

int64_t Area(const RECT& r) { return int64_t{r.right - r.left} * (r.bottom - r.top); }

// Rectangles apart with a gap between them never join: their union holds the gap.
bool Meet(const RECT& a, const RECT& b) {
  return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
}

}  // namespace

void ChangedArea::JoinCheap(RECT* r) {
  for (int i = 0; i < m_nCount;) {
    if (!Meet(*r, m_Rects[i])) {
      ++i;
      continue;
    }
    const RECT u = Union(*r, m_Rects[i]);
    if (Area(u) > Area(*r) + Area(m_Rects[i])) {
      ++i;
      continue;
    }
    *r = u;
    RemoveAt(i);
    i = 0;  // the larger rectangle may now take in ones passed over
  }
}

void ChangedArea::Add(const RECT& r) {
  RECT add = r;
  for (;;) {
    JoinCheap(&add);
    if (m_nCount < kMaxRects) break;
    int nearest = 0;
    int64_t least = INT64_MAX;
    for (int i = 0; i < m_nCount; ++i) {
      const int64_t growth = Area(Union(add, m_Rects[i])) - Area(m_Rects[i]);
      if (growth < least) {
        least = growth;
        nearest = i;
      }
    }
    add = Union(add, m_Rects[nearest]);
    RemoveAt(nearest);
  }
  m_Rects[m_nCount++] = add;
}

}  // namespace plat
