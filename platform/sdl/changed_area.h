// The parts of the picture changed since the renderer last took them: a few
// rectangles rather than their union, so that changes far apart (flakes at
// opposite corners) cost their own area only. Bounded: a rectangle that would
// be one too many joins the one whose union with it grows least.
#pragma once
#include <array>
#include <span>

#include "platform/platform.h"

namespace plat {

class ChangedArea {
 public:
  static constexpr int kMaxRects = 64;

  // `r` non-empty.
  void Add(const RECT& r);
  void Clear() { m_nCount = 0; }
  std::span<const RECT> Rects() const { return {m_Rects.data(), static_cast<size_t>(m_nCount)}; }

 private:
  // Joins `r` with every rectangle that is cheaper to take along with it than
  // apart (inside it, around it, beside it along a whole side, overlapping
  // most of it), and with what the union then meets in turn.
  void JoinCheap(RECT* r);
  void RemoveAt(int i) { m_Rects[i] = m_Rects[--m_nCount]; }

  std::array<RECT, kMaxRects> m_Rects;
  int m_nCount = 0;
};

}  // namespace plat
