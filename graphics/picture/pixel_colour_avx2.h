// The pixel steps of pixel_colour.h on eight pixels at once, for the AVX2
// loops of the scalers and rotators: bit for bit the same results.
#pragma once
#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>

// B, G, R of `s` over the alpha bytes of `d`.
__attribute__((target("avx2"), always_inline)) inline __m256i PutColours8(__m256i d, __m256i s) {
  return _mm256_blendv_epi8(s, d, _mm256_set1_epi32(static_cast<int>(0xFF000000u)));
}

// d + ((s - d) * a >> 8) on B, G, R with each source pixel's alpha a, d's
// alpha kept. As 256 d + (s - d) a, which lies in 0..65280 and so comes out
// whole from unsigned 16-bit lanes however the product wraps: the even bytes
// (B, R) apart from the odd ones (G, A), one multiply each.
__attribute__((target("avx2"), always_inline)) inline __m256i BlendColours8(__m256i d, __m256i s) {
  const __m256i low = _mm256_set1_epi16(0x00FF);
  const __m256i spread = _mm256_setr_epi8(3, -1, 3, -1, 7, -1, 7, -1, 11, -1, 11, -1, 15, -1, 15, -1, 3, -1, 3, -1, 7,
                                          -1, 7, -1, 11, -1, 11, -1, 15, -1, 15, -1);
  const __m256i a = _mm256_shuffle_epi8(s, spread);
  const __m256i evenDiff = _mm256_sub_epi16(_mm256_and_si256(s, low), _mm256_and_si256(d, low));
  const __m256i even = _mm256_add_epi16(_mm256_mullo_epi16(evenDiff, a), _mm256_slli_epi16(d, 8));
  const __m256i oddDiff = _mm256_sub_epi16(_mm256_srli_epi16(s, 8), _mm256_srli_epi16(d, 8));
  const __m256i odd = _mm256_add_epi16(_mm256_mullo_epi16(oddDiff, a), _mm256_andnot_si256(low, d));
  return PutColours8(d, _mm256_or_si256(_mm256_srli_epi16(even, 8), _mm256_andnot_si256(low, odd)));
}
#endif
