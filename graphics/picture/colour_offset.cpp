// Signed colour offsets over a rectangle: the fades to black and white, the
// backlog view's darkening.
#include <algorithm>
#include <cstring>

#include "graphics/app_graphics.h"
#include "graphics/picture/screen_scissor.h"
#include "graphics/scene/sprite_draw.h"
#include "graphics/screen/virtual_screen.h"

namespace {

typedef uint8_t U8x8 __attribute__((vector_size(8)));

// The "MMX" loop, two pixels at a time with saturating byte arithmetic; its
// colours are the plain loop's. The offsets are all positive (`add`) or none
// is; `offset` holds their magnitudes.
void OffsetPairs(uint8_t* d, const uint8_t* s, int pairs, U8x8 offset, bool add) {
  for (int i = 0; i < pairs; ++i, d += 8, s += 8) {
    U8x8 v;
    std::memcpy(&v, s, 8);
    U8x8 r;
    if (add) {
      r = v + offset;
      r |= (U8x8)(r < v);  // wrapped lanes saturate at 255
    } else {
      r = v - offset;
      r &= ~(U8x8)(r > v);  // wrapped lanes saturate at 0
    }
    std::memcpy(d, &r, 8);
  }
}

void OffsetRow(uint8_t* d, const uint8_t* s, int n, const int offset[3]) {
  for (int i = 0; i < n; ++i, d += 4, s += 4) {
    for (int c = 0; c < 3; ++c) d[c] = static_cast<uint8_t>(std::clamp(s[c] + offset[c], 0, 255));
    d[3] = s[3];
  }
}

}  // namespace

void AddColorOffsetRect(const RECT* rect, uint8_t* destination, const uint8_t* source, int red, int green, int blue) {
  if (!rect || !destination || !source) return;
  const int left = std::max(rect->left, 0), top = std::max(rect->top, 0);
  const int right = std::min(rect->right, kVsWidth - 1), bottom = std::min(rect->bottom, kVsHeight - 1);
  if (left > right || top > bottom) return;
  const int offset[3] = {std::clamp(blue, -255, 255), std::clamp(green, -255, 255), std::clamp(red, -255, 255)};
  const int w = right - left + 1;
  const bool add = offset[0] > 0 && offset[1] > 0 && offset[2] > 0;
  const bool subtract = offset[0] <= 0 && offset[1] <= 0 && offset[2] <= 0;
  const bool mmx = AppGraphics().m_bUseMmx == 1 && w % 2 == 0 && (add || subtract);
  const auto magnitude = [&](int c) { return static_cast<uint8_t>(offset[c] < 0 ? -offset[c] : offset[c]); };
  const U8x8 pair{magnitude(0), magnitude(1), magnitude(2), 0, magnitude(0), magnitude(1), magnitude(2), 0};
  // Both loops give the same bytes: a piece of odd width takes the plain one.
  ForEachScissoredPart(destination, kVsWidth * 4, left, top, w, bottom - top + 1, [&](int px, int py, int pw, int ph) {
    for (int y = py; y < py + ph; ++y) {
      const size_t at = (static_cast<size_t>(y) * kVsWidth + px) * 4;
      if (mmx && pw % 2 == 0) {
        OffsetPairs(destination + at, source + at, pw / 2, pair, add);
      } else {
        OffsetRow(destination + at, source + at, pw, offset);
      }
    }
  });
}
