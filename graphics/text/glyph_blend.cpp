#include "graphics/text/glyph_blend.h"

#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// The "MMX" arithmetic of one pixel. A coverage below 2 leaves it as it is,
// so blending a pixel of a pair without coverage changes nothing.
inline void BlendPixelHalved(uint8_t* d, int c, const int* k) {
  for (int i = 0; i < 4; ++i) d[i] = static_cast<uint8_t>(std::clamp(d[i] + (((k[i] - d[i]) * c) >> 7), 0, 255));
}

// Four pixels at a time where the vector unit has them: (k - d) * c fits 16
// bits signed (255 * 127), the arithmetic shift floors as the plain shift does
// and the sum stays within 0..255, so every byte is the one BlendPixelHalved
// gives. Returns the columns done.
int BlendRowHalvedWide(uint8_t* dst, const uint8_t* cell, int width, const int* k) {
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128();
  const __m128i colour = _mm_setr_epi16(static_cast<int16_t>(k[0]), static_cast<int16_t>(k[1]),
                                        static_cast<int16_t>(k[2]), 0, static_cast<int16_t>(k[0]),
                                        static_cast<int16_t>(k[1]), static_cast<int16_t>(k[2]), 0);
  int x = 0;
  for (; x + 4 <= width; x += 4) {
    uint32_t four;
    __builtin_memcpy(&four, cell + x, 4);
    if (four == 0) continue;
    const __m128i halved = _mm_and_si128(_mm_srli_epi16(_mm_cvtsi32_si128(static_cast<int>(four)), 1),
                                         _mm_set1_epi8(0x7F));
    const __m128i pairs = _mm_unpacklo_epi16(_mm_unpacklo_epi8(halved, zero), _mm_unpacklo_epi8(halved, zero));
    const __m128i coverLo = _mm_unpacklo_epi32(pairs, pairs), coverHi = _mm_unpackhi_epi32(pairs, pairs);
    const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + 4 * x));
    const __m128i lo = _mm_unpacklo_epi8(d, zero), hi = _mm_unpackhi_epi8(d, zero);
    const __m128i newLo = _mm_add_epi16(lo, _mm_srai_epi16(_mm_mullo_epi16(_mm_sub_epi16(colour, lo), coverLo), 7));
    const __m128i newHi = _mm_add_epi16(hi, _mm_srai_epi16(_mm_mullo_epi16(_mm_sub_epi16(colour, hi), coverHi), 7));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + 4 * x), _mm_packus_epi16(newLo, newHi));
  }
  return x;
#else
  (void)dst, (void)cell, (void)width, (void)k;
  return 0;
#endif
}

}  // namespace

void BlendGlyphCell(uint8_t* pDst, ptrdiff_t dstStride, const uint8_t* pCell, int width, int rows, ptrdiff_t cellStride,
                    COLORREF color, bool mmx) {
  const int k[4] = {GetBValue(color), GetGValue(color), GetRValue(color), 0};
  for (int y = 0; y < rows; ++y, pDst += dstStride, pCell += cellStride) {
    if (!mmx) {
      for (int x = 0; x < width; ++x) {
        const int c = pCell[x];
        if (c == 0) continue;
        uint8_t* d = pDst + 4 * x;
        for (int i = 0; i < 3; ++i) d[i] = static_cast<uint8_t>(d[i] + (((k[i] - d[i]) * c) >> 8));
      }
      continue;
    }
    for (int x = BlendRowHalvedWide(pDst, pCell, width, k); x < width; ++x)
      if (pCell[x] > 1) BlendPixelHalved(pDst + 4 * x, pCell[x] >> 1, k);
  }
}
