// The pixel steps of pixel_colour.h on sixteen pixels at once, for the
// AVX-512 loops of the rotators: bit for bit the same results.
#pragma once
#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>

// Every alpha byte of sixteen pixels.
inline constexpr __mmask64 kAlphaBytes16 = 0x8888888888888888ull;

// B, G, R of `s` over the alpha bytes of `d`.
__attribute__((target("avx512f,avx512bw"), always_inline)) inline __m512i PutColours16(__m512i d, __m512i s) {
  return _mm512_mask_blend_epi8(kAlphaBytes16, s, d);
}

// d + ((s - d) * a >> 8) on B, G, R with each source pixel's alpha a, d's
// alpha kept; as BlendColours8.
__attribute__((target("avx512f,avx512bw"), always_inline)) inline __m512i BlendColours16(__m512i d, __m512i s) {
  const __m512i low = _mm512_set1_epi16(0x00FF);
  // Each pixel's alpha byte into both of its 16-bit lanes (the shuffle of
  // BlendColours8 in every 128 bits).
  const long long kSpreadLow = static_cast<long long>(0xFF07FF07FF03FF03ull),
                  kSpreadHigh = static_cast<long long>(0xFF0FFF0FFF0BFF0Bull);
  const __m512i spread = _mm512_set4_epi64(kSpreadHigh, kSpreadLow, kSpreadHigh, kSpreadLow);
  const __m512i a = _mm512_shuffle_epi8(s, spread);
  const __m512i rest = _mm512_sub_epi16(_mm512_set1_epi16(256), a);
  const __m512i even = _mm512_add_epi16(_mm512_mullo_epi16(_mm512_and_si512(s, low), a),
                                        _mm512_mullo_epi16(_mm512_and_si512(d, low), rest));
  const __m512i odd = _mm512_add_epi16(_mm512_mullo_epi16(_mm512_srli_epi16(s, 8), a),
                                       _mm512_mullo_epi16(_mm512_srli_epi16(d, 8), rest));
  return PutColours16(d, _mm512_or_si512(_mm512_srli_epi16(even, 8),
                                         _mm512_and_si512(odd, _mm512_set1_epi16(static_cast<short>(0xFF00)))));
}
#endif
