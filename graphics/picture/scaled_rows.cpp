/*
 * Turns a column table into ScaleSteps once per picture, then scales each row by them. An unbroken
 * run of columns is copied with CopyColourRow. With AVX2 in use, each block of eight destination
 * pixels whose sources lie within sixteen adjacent source pixels is gathered with two loads and
 * two permutes. Other blocks, and the pixels after the last whole block, go one at a time through
 * PlainPixels.
 */
#include "graphics/picture/scaled_rows.h"

#include <algorithm>
#include <cstddef>

#include "graphics/picture/pixel_colour.h"
#include "graphics/picture/pixel_colour_avx2.h"
#include "graphics/picture/pixel_vectors.h"

namespace {

// Eight 32-bit pixels fill one 256-bit register; a window of sixteen is two such loads.
constexpr int kBlock = 8;
constexpr int kWindow = 16;

void PlainPixels(uint8_t* d, const uint8_t* row, const int32_t* columns, int n, bool blend) {
  for (int i = 0; i < n; ++i, d += 4) {
    const uint8_t* s = row + static_cast<ptrdiff_t>(columns[i]) * 4;
    blend ? BlendColour(d, s) : CopyColour(d, s);
  }
}

#if defined(__x86_64__) || defined(__i386__)
// A block from its window of sixteen: each half permuted by the offsets, the
// half an offset points into chosen.
template <bool kBlend>
__attribute__((target("avx2"))) int RowAvx2(uint8_t* d, const uint8_t* row, const ScaleSteps& steps) {
  const int blocks = static_cast<int>(steps.columns.size()) / kBlock;
  const __m256i seven = _mm256_set1_epi32(kBlock - 1);
  for (int b = 0; b < blocks; ++b, d += 4 * kBlock) {
    const int32_t window = steps.windows[static_cast<size_t>(b)];
    if (window < 0) {
      PlainPixels(d, row, steps.columns.data() + static_cast<size_t>(b) * kBlock, kBlock, kBlend);
      continue;
    }
    const __m256i offsets = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(&steps.offsets[size_t(b) * kBlock]));
    const uint8_t* w = row + static_cast<ptrdiff_t>(window) * 4;
    const __m256i low = _mm256_permutevar8x32_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(w)), offsets);
    const __m256i high =
        _mm256_permutevar8x32_epi32(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(w + 32)), offsets);
    // The permute uses only the low three bits of each offset, so both loads give pixel offset mod
    // 8. The compare then picks the second load for offsets 8 to 15: offset 11 takes lane 3 of
    // `high`, which is window + 11.
    const __m256i s = _mm256_blendv_epi8(low, high, _mm256_cmpgt_epi32(offsets, seven));
    const __m256i old = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(d));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(d), kBlend ? BlendColours8(old, s) : PutColours8(old, s));
  }
  return blocks * kBlock;
}
#endif

}  // namespace

ScaleSteps MakeScaleSteps(std::vector<int32_t> columns, int sourceWidth) {
  ScaleSteps steps;
  steps.columns = std::move(columns);
  steps.sourceWidth = sourceWidth;
  const std::vector<int32_t>& c = steps.columns;
  steps.identity = true;
  // Columns 5, 6, 7 give identity; a table of zero or one entries counts as identity too.
  for (size_t i = 1; i < c.size() && steps.identity; ++i) steps.identity = c[i] == c[0] + static_cast<int32_t>(i);
  const size_t blocks = c.size() / kBlock;
  steps.windows.assign(blocks, -1);
  steps.offsets.assign(blocks * kBlock, 0);
  // Below sixteen pixels, no window fits in the row, so every block keeps -1 and runs pixel by
  // pixel.
  if (sourceWidth < kWindow) return steps;
  for (size_t b = 0; b < blocks; ++b) {
    const auto [lo, hi] = std::minmax_element(c.begin() + b * kBlock, c.begin() + (b + 1) * kBlock);
    if (*hi - *lo >= kWindow) continue;
    // The window is pulled back so that its sixteen loaded pixels end at the row's last pixel:
    // with sourceWidth 20 and lo 17, the window is 4 and the offsets start at 13.
    const int32_t window = std::min(*lo, sourceWidth - kWindow);
    steps.windows[b] = window;
    for (size_t k = 0; k < kBlock; ++k) steps.offsets[b * kBlock + k] = c[b * kBlock + k] - window;
  }
  return steps;
}

void ScaleRow(uint8_t* d, const uint8_t* sourceRow, const ScaleSteps& steps, bool blend) {
  const int n = static_cast<int>(steps.columns.size());
  if (n == 0) return;
  // Blending needs each source pixel's alpha, so only the plain copy takes this shortcut.
  if (steps.identity && !blend) return CopyColourRow(d, sourceRow + static_cast<ptrdiff_t>(steps.columns[0]) * 4, n);
  int i = 0;
#if defined(__x86_64__) || defined(__i386__)
  if (PixelVectorsInUse() >= PixelVectors::kAvx2)
    i = blend ? RowAvx2<true>(d, sourceRow, steps) : RowAvx2<false>(d, sourceRow, steps);
#endif
  // RowAvx2 returns how many pixels its whole blocks covered; the rest, or all of them without
  // AVX2, start from i.
  PlainPixels(d + 4 * static_cast<ptrdiff_t>(i), sourceRow, steps.columns.data() + i, n - i, blend);
}
