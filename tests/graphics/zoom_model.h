// A per-pixel model of the nearest-neighbour scaling and the turned zoom,
// written from their rules in exact integers, for the kernel and transition
// tests to compare whole pictures with.
#pragma once
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

struct ModelRect {
  int x, y, w, h;
};

// A picture as bytes B, G, R, A, rows top-down.
struct ModelImage {
  int w = 0, h = 0;
  std::vector<uint8_t> px;
  uint8_t* At(int x, int y) { return &px[(size_t(y) * w + x) * 4]; }
  const uint8_t* At(int x, int y) const { return &px[(size_t(y) * w + x) * 4]; }
  bool Holds(int x, int y) const { return x >= 0 && y >= 0 && x < w && y < h; }
};

inline ModelImage ModelOf(const uint8_t* pixels, int w, int h) {
  return {w, h, std::vector<uint8_t>(pixels, pixels + size_t(w) * h * 4)};
}

// i * s / n rounded half up, plus s0 (s >= 0).
inline int NearestIndex(int i, int n, int s, int s0) {
  return static_cast<int>((2 * int64_t{i} * s + n) / (2 * int64_t{n})) + s0;
}

inline int FloorDiv(int v, int n) { return v >= 0 ? v / n : -((-v + n - 1) / n); }

// The source rectangle onto the destination one, B, G, R copied (or blended
// by the source alpha) and the destination alpha kept; the destination cut at
// its right and bottom before the steps are taken, source positions held
// inside the source picture.
inline void ModelScale(ModelImage& d, ModelRect dr, const ModelImage& s, ModelRect sr, bool blend = false) {
  dr.w = std::max(std::min(dr.w, d.w - dr.x), 0);
  dr.h = std::max(std::min(dr.h, d.h - dr.y), 0);
  for (int j = 0; j < dr.h; ++j)
    for (int i = 0; i < dr.w; ++i) {
      if (!d.Holds(dr.x + i, dr.y + j)) continue;
      const int x = std::clamp(NearestIndex(i, dr.w, sr.w, sr.x), 0, s.w - 1);
      const int y = std::clamp(NearestIndex(j, dr.h, sr.h, sr.y), 0, s.h - 1);
      uint8_t* q = d.At(dr.x + i, dr.y + j);
      const uint8_t* p = s.At(x, y);
      for (int k = 0; k < 3; ++k)
        q[k] = blend ? static_cast<uint8_t>(q[k] + FloorDiv((p[k] - q[k]) * p[3], 256)) : p[k];
    }
}

// The destination rectangle from the source rectangle's positions turned by
// (sine, cosine) = (sn, cs) / 128 about the source's centre; black where the
// turned position leaves the source.
inline void ModelZoomRotate(ModelImage& d, ModelRect dr, const ModelImage& s, ModelRect sr, int sn, int cs) {
  const int cx = s.w / 2, cy = s.h / 2;
  for (int j = 0; j < dr.h; ++j)
    for (int i = 0; i < dr.w; ++i) {
      const int u = NearestIndex(i, dr.w, sr.w, sr.x) - cx, v = NearestIndex(j, dr.h, sr.h, sr.y) - cy;
      const int x = cx + FloorDiv(u * cs + v * sn, 128), y = cy + FloorDiv(v * cs - u * sn, 128);
      uint8_t* q = d.At(dr.x + i, dr.y + j);
      for (int k = 0; k < 3; ++k) q[k] = s.Holds(x, y) ? s.At(x, y)[k] : 0;
    }
}
