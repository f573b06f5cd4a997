// Positions and sizes worked out in 64 bits and handed back as ints: they come
// from scripts and may lie anywhere, so a sum or product of two must not
// overflow.
#pragma once
#include <algorithm>
#include <cstdint>

// The nearest int.
inline int SaturateToInt(int64_t v) { return static_cast<int>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); }

// A span of `n` from `s` in a source `sn` long to `d` in a destination `dn`
// long, cut so that it lies inside both (a cut on one side moves both starts
// alike); false when nothing is left. What is left fits an int.
inline bool CutSpan(int64_t& s, int64_t& d, int64_t& n, int64_t sn, int64_t dn) {
  const int64_t cut = std::max({int64_t{0}, -s, -d});
  s += cut;
  d += cut;
  n = std::min({n - cut, sn - s, dn - d});
  return n > 0;
}
