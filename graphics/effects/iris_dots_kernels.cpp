// The circle wipes: the iris and the flying dots, both drawn by rows of one
// midpoint circle.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "graphics/effects/wipe_kernels.h"
#include "graphics/effects/wipe_rows.h"

namespace {

// The midpoint circle of radius r as spans (row offset, half-width), four a
// step in the circle's own order. No row at an offset beyond `reach` can be
// seen, so the walk stops once every later span lies there.
template <class Span>
void WalkCircle(int r, int reach, Span span) {
  int64_t x = r, k = 0, d = r, e = 0, f = 2 * int64_t{r};
  while (k <= x && k <= reach) {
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

// The scatter the dots fly to. Beyond the first three it comes from the C
// standard's sample generator (next = next * 1103515245 + 12345, value
// (next >> 16) & 0x7FFF) seeded with 1, two values a dot in dot order: end x
// = 1 + value % 799, end y = value % 600.
WipeDots MakeDots() {
  WipeDots dots{};
  static constexpr int32_t kGiven[3][2] = {{391, 21}, {742, 381}, {34, 117}};
  uint32_t next = 1;
  auto value = [&next] {
    next = next * 1103515245u + 12345u;
    return static_cast<int32_t>((next >> 16) & 0x7FFF);
  };
  for (int i = 0; i < kWipeDots; ++i) {
    dots.startX[i] = 12 + 25 * (i % 32);
    dots.startY[i] = 9 + static_cast<int32_t>(18.75 * (i / 32));
    if (i < 3) {
      dots.endX[i] = kGiven[i][0];
      dots.endY[i] = kGiven[i][1];
    } else {
      dots.endX[i] = 1 + value() % 799;
      dots.endY[i] = value() % 600;
    }
  }
  return dots;
}

}  // namespace

void IrisWipe(int r, CBuffer* destination, const CBuffer* inside, const CBuffer* outside) {
  const WipeExtent e = SharedExtent(destination, inside, outside);
  if (r < 0 || e.h == 0) return;
  // A span rewrites its whole row, so each row shows its last span only.
  std::vector<int> half(e.h, -1);
  const int reach = std::max(kWipeCentreY, e.h - 1 - kWipeCentreY);
  WalkCircle(r, reach, [&](int64_t offset, int64_t h) {
    const int64_t y = kWipeCentreY + offset;
    if (y >= 0 && y < e.h) half[y] = static_cast<int>(std::min<int64_t>(h, kWipeCentreX + int64_t{e.w}));
  });
  for (int y = 0; y < e.h; ++y) {
    if (half[y] < 0) continue;
    const int left = std::max(0, kWipeCentreX - half[y]);
    const int right = std::min(e.w, kWipeCentreX + half[y]);
    CopyRun(e, destination, outside, y, 0, left);
    CopyRun(e, destination, inside, y, left, right);
    CopyRun(e, destination, outside, y, std::max(left, right), e.w);
  }
}

void FillCircleSpans(int r, CBuffer* destination, int dx, int dy, const CBuffer* source, int sx, int sy) {
  const WipeExtent d = ExtentOf(destination), s = ExtentOf(source);
  if (r < 0 || d.h == 0 || s.h == 0) return;
  if (int64_t{dy} + r < 0 || int64_t{dy} - r >= d.h) return;
  const int reach = std::max(dy, d.h - 1 - dy);
  // The spans of one circle nest, so drawing each as it comes draws their union.
  WalkCircle(r, reach, [&](int64_t offset, int64_t h) {
    const int64_t ty = dy + offset, fy = sy + offset;
    if (ty < 0 || ty >= d.h || fy < 0 || fy >= s.h) return;
    int64_t from = -h, to = h;
    from = std::max({from, -int64_t{dx}, -int64_t{sx}});
    to = std::min({to, int64_t{d.w} - dx, int64_t{s.w} - sx});
    if (to <= from) return;
    std::memcpy(destination->Pixel(static_cast<int>(dx + from), static_cast<int>(ty)),
                source->Pixel(static_cast<int>(sx + from), static_cast<int>(fy)), static_cast<size_t>(to - from) * 4);
  });
}

const WipeDots& DotsWipeTable() {
  static const WipeDots dots = MakeDots();
  return dots;
}

void DotsWipe(CBuffer* destination, const CBuffer* source, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  const int r = static_cast<int>((1.0f - t) * 9.0f);
  const WipeDots& dots = DotsWipeTable();
  for (int i = 0; i < kWipeDots; ++i) {
    const int32_t x0 = dots.startX[i], y0 = dots.startY[i];
    const int32_t x = x0 - static_cast<int32_t>(static_cast<float>(x0 - dots.endX[i]) * t);
    const int32_t y = y0 - static_cast<int32_t>(static_cast<float>(y0 - dots.endY[i]) * t);
    FillCircleSpans(r, destination, x, y, source, x0, y0);
  }
}
