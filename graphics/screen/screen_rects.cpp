// The rectangle operations on the full-size screens: the gauges' fill and
// tint, and the plain copies the message system and the commands make.
#include <algorithm>
#include <cstddef>

#include "graphics/picture/blit.h"
#include "graphics/scene/scene_compose.h"
#include "graphics/scene/sprite_views.h"
#include "graphics/screen/virtual_screen.h"

namespace {

constexpr size_t kRowBytes = size_t{kVsWidth} * 4;

// Toward the colour for a positive percent, away from its complement for a
// negative one; divisions truncate toward zero.
int TintOffset(int colour, int percent) {
  return percent > 0 ? colour * percent / 100 : (255 - colour) * percent / 100;
}

uint8_t Saturate(int v) { return static_cast<uint8_t>(std::clamp(v, 0, 255)); }

// An inclusive rectangle cut to the picture; false when nothing is left.
bool ClipToPicture(const RECT& in, RECT* out) {
  *out = RECT{std::max(in.left, 0), std::max(in.top, 0), std::min(in.right, kVsWidth - 1),
              std::min(in.bottom, kVsHeight - 1)};
  return out->left <= out->right && out->top <= out->bottom;
}

}  // namespace

void FillRectColor(const RECT* rect, int red, int percent, uint8_t* destination, const uint8_t* source, int green,
                   int blue) {
  if (!rect || !destination || (percent != 0 && !source)) return;
  // Rectangle row y is picture row 599 - y, so rows 0 to 599 are the picture.
  RECT r;
  if (!ClipToPicture(*rect, &r)) return;
  const int offset[3] = {TintOffset(blue, percent), TintOffset(green, percent), TintOffset(red, percent)};
  const uint8_t fill[4] = {static_cast<uint8_t>(blue), static_cast<uint8_t>(green), static_cast<uint8_t>(red), 0};
  for (int y = r.top; y <= r.bottom; ++y) {
    const size_t at = static_cast<size_t>(kVsHeight - 1 - y) * kRowBytes + static_cast<size_t>(r.left) * 4;
    uint8_t* d = destination + at;
    const uint8_t* s = percent != 0 ? source + at : nullptr;
    for (int x = r.left; x <= r.right; ++x, d += 4) {
      if (s) {
        for (int c = 0; c < 3; ++c) d[c] = Saturate(s[c] + offset[c]);
        d[3] = 0;
        s += 4;
      } else {
        std::copy(fill, fill + 4, d);
      }
    }
  }
}

void CopyRectToScreen(const RECT* rect, uint8_t* destination, const uint8_t* source) {
  if (!rect || !destination || !source) return;
  // The same place of two pictures of one size: the picture's edges clip both.
  RECT r;
  if (!ClipToPicture(*rect, &r)) return;
  CBuffer dst, src;
  MakeScreenView(destination, &dst);
  MakeScreenView(const_cast<uint8_t*>(source), &src);
  CopyBufferRect(&dst, r.left, r.top, r.right - r.left + 1, r.bottom - r.top + 1, &src, r.left, r.top);
}

void CopyScreenRect(const RECT* rect, const uint8_t* source, uint8_t* destination, const RECT* second) {
  if (!source) return;
  CopyRectToScreen(rect ? rect : second, destination, source);
}
