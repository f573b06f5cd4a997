// Straightforward models of the wipe kernels for the tests: every span and
// pixel as the rules say, in their order, with none of the kernels' shortcuts
// (no last-span-only rows, no early stop, no run copies).
#pragma once
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

struct ModelPic {
  uint8_t* px;
  int w, h;
  uint8_t* At(int x, int y) const { return px + (static_cast<size_t>(y) * w + x) * 4; }
  bool Inside(int64_t x, int64_t y) const { return x >= 0 && x < w && y >= 0 && y < h; }
};

// The midpoint circle's spans (row offset, half-width) in their order.
template <class Span>
void ModelCircle(int r, Span span) {
  int64_t x = r, k = 0, d = r, e = 0, f = 2 * int64_t{r};
  while (k <= x) {
    span(k, x);
    span(-k, x);
    span(x, k);
    span(-x, k);
    d -= 1 + e;
    if (d < 0) {
      d += f - 2;
      --x;
      f -= 2;
    }
    ++k;
    e += 2;
  }
}

// Each span rewrites its whole row: outside, inside [512 - h, 512 + h), outside.
inline void ModelIris(const ModelPic& dst, const ModelPic& in, const ModelPic& out, int r) {
  if (r < 0) return;
  ModelCircle(r, [&](int64_t offset, int64_t h) {
    const int64_t y = 300 + offset;
    if (y < 0 || y >= dst.h) return;
    for (int x = 0; x < dst.w; ++x) {
      const bool inside = x >= 512 - h && x < 512 + h;
      std::memcpy(dst.At(x, static_cast<int>(y)), (inside ? in : out).At(x, static_cast<int>(y)), 4);
    }
  });
}

// The circle about (sx, sy) of the source onto (dx, dy), pixel by pixel.
inline void ModelCircleCopy(const ModelPic& dst, int dx, int dy, const ModelPic& src, int sx, int sy, int r) {
  if (r < 0) return;
  ModelCircle(r, [&](int64_t offset, int64_t h) {
    for (int64_t i = -h; i < h; ++i)
      if (dst.Inside(dx + i, dy + offset) && src.Inside(sx + i, sy + offset))
        std::memcpy(dst.At(static_cast<int>(dx + i), static_cast<int>(dy + offset)),
                    src.At(static_cast<int>(sx + i), static_cast<int>(sy + offset)), 4);
  });
}

// The one-alpha blend of one byte: plain keeps the alpha byte, "MMX" blends it too.
inline uint8_t ModelBlend(uint8_t d, uint8_t s, int k, bool mmx) {
  return static_cast<uint8_t>(mmx ? d + (((s - d) * (k >> 1)) >> 7) : d + (((s - d) * k) >> 8));
}
inline void ModelBlendPixel(uint8_t* d, const uint8_t* s, int k, bool mmx) {
  for (int c = 0; c < (mmx ? 4 : 3); ++c) d[c] = ModelBlend(d[c], s[c], k, mmx);
}

// Empty when equal, else where and how the first pixel differs.
inline std::string FirstDifference(const uint8_t* got, const uint8_t* want, int w, int h) {
  for (size_t i = 0; i < static_cast<size_t>(w) * h * 4; i += 4) {
    if (std::memcmp(got + i, want + i, 4) == 0) continue;
    char text[96];
    std::snprintf(text, sizeof text, "(%zu,%zu): got %02x%02x%02x%02x want %02x%02x%02x%02x", i / 4 % w, i / 4 / w,
                  got[i], got[i + 1], got[i + 2], got[i + 3], want[i], want[i + 1], want[i + 2], want[i + 3]);
    return text;
  }
  return "";
}
