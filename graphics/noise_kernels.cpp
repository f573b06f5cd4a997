// The noise smears: rows cut into runs of random lengths, each run painted
// in one colour taken from the source under it.
#include <cstring>

#include "graphics/halves_kernels.h"
#include "platform/random.h"

namespace {

// kMiddle paints a run with the pixel at its centre, kMean with the run's average colour.
enum class Smear { kMiddle, kMean };

void Fill(uint8_t* d, const uint8_t pixel[4], int n) {
  for (int i = 0; i < n; ++i) std::memcpy(d + 4 * i, pixel, 4);
}

void SmearFx(CBuffer* destination, const CBuffer* source, float t, Smear colour) {
  const KernelArea area = CommonArea(destination, source);
  if (area.w == 0) return;
  // A progress of 0 allows runs up to 16 pixels, a progress of 1 runs up to 272.
  const int longest = static_cast<int>(256.0f * ClampProgress(t) + 16.0f);
  for (int y = 0; y < area.h; ++y) {
    const uint8_t* s = source->Pixel(0, y);
    uint8_t* d = destination->Pixel(0, y);
    for (int x = 0; x < area.w;) {
      // Each run has length 1..longest and is cut to end at the row's edge: with 5 pixels left and
      // a draw of 40, n is 5.
      const int n = std::min(1 + plat::NextRandom() % longest, area.w - x);
      uint8_t pixel[4] = {0, 0, 0, 0};
      if (colour == Smear::kMiddle) {
        // x + n / 2 is always below x + n, so the sample stays inside the run; alpha stays 0.
        std::memcpy(pixel, s + 4 * (x + n / 2), 3);
      } else {
        uint32_t sum[3] = {0, 0, 0};
        for (int i = x; i < x + n; ++i)
          for (int c = 0; c < 3; ++c) sum[c] += s[4 * i + c];
        // A truncating mean of the run; alpha stays 0.
        for (int c = 0; c < 3; ++c) pixel[c] = static_cast<uint8_t>(sum[c] / static_cast<uint32_t>(n));
      }
      Fill(d + 4 * x, pixel, n);
      x += n;
    }
  }
}

}  // namespace

void NoiseSmear(CBuffer* destination, const CBuffer* source, float t) {
  SmearFx(destination, source, t, Smear::kMiddle);
}

void NoiseSmear2(CBuffer* destination, const CBuffer* source, float t) {
  SmearFx(destination, source, t, Smear::kMean);
}
