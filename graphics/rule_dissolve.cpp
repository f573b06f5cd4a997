// The rule dissolve: the mask byte of each pixel decides when it turns from
// the old picture to the new one.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

#include "graphics/wipe_kernels.h"
#include "graphics/wipe_rows.h"

namespace {

// The old picture's weight in 128ths for each mask byte at step T, in all
// four 16-bit lanes of a pixel; the "MMX" path's byte saturation stops it at
// 127.
std::array<uint64_t, 256> WeightTable(int step, int most) {
  std::array<uint64_t, 256> weights{};
  for (int m = 0; m < 256; ++m)
    weights[m] = static_cast<uint64_t>(std::clamp((m + 256 - step) >> 1, 0, most)) * 0x0001000100010001u;
  return weights;
}

}  // namespace

void RuleDissolve(CBuffer* destination, const CBuffer* oldPicture, const CBuffer* newPicture, const uint8_t* mask,
                  int maskWidth, int maskHeight, float t) {
  WipeExtent e = SharedExtent(destination, oldPicture, newPicture);
  if (!mask || maskWidth <= 0) return;
  e = {std::min(e.w, maskWidth), std::min(e.h, maskHeight)};
  if (e.w <= 0 || e.h <= 0) return;
  const int step = static_cast<int>(512.0f * std::clamp(t, 0.0f, 1.0f));
  const bool mmx = destination->UsesMmx() && e.w % 8 == 0;
  const std::array<uint64_t, 256> weights = WeightTable(step, mmx ? 127 : 128);
  // Each row's weights are spread to its bytes first, so that the blend
  // itself runs over plain byte arrays in 16-bit lanes: (p - q) * k stays
  // within +-255 * 128.
  std::vector<int16_t> k(static_cast<size_t>(e.w) * 4);
  const size_t bytes = k.size();
  for (int y = 0; y < e.h; ++y) {
    const uint8_t* m = mask + static_cast<size_t>(y) * maskWidth;
    for (int x = 0; x < e.w; ++x) std::memcpy(&k[4 * static_cast<size_t>(x)], &weights[m[x]], sizeof(uint64_t));
    const uint8_t* p = oldPicture->Pixel(0, y);
    const uint8_t* q = newPicture->Pixel(0, y);
    uint8_t* d = destination->Pixel(0, y);
    for (size_t i = 0; i < bytes; ++i) {
      const int16_t diff = static_cast<int16_t>(p[i] - q[i]);
      d[i] = static_cast<uint8_t>(q[i] + static_cast<int16_t>(static_cast<int16_t>(diff * k[i]) >> 7));
    }
  }
}
