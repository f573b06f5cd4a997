// Bytes spread to wider lanes and gathered back, for the pixel loops written
// with the compiler's vector types: on x86 through the SSE2 unpacks and
// packs, which the compiler does not find for these shuffles by itself.
#pragma once
#include <cstdint>

#if defined(__x86_64__) || defined(__i386__)
#include <emmintrin.h>
#endif

typedef uint8_t U8x16 __attribute__((vector_size(16)));
typedef uint16_t U16x8 __attribute__((vector_size(16)));
typedef int32_t I32x4 __attribute__((vector_size(16)));

// Bytes 0..7 (kHalf 0) or 8..15 (kHalf 1) zero-extended to 16 bits.
template <int kHalf>
inline U16x8 Widen(U8x16 v) {
#if defined(__x86_64__) || defined(__i386__)
  const __m128i zero = _mm_setzero_si128();
  return (U16x8)(kHalf == 0 ? _mm_unpacklo_epi8((__m128i)v, zero) : _mm_unpackhi_epi8((__m128i)v, zero));
#else
  constexpr int b = 8 * kHalf;
  return __builtin_convertvector(__builtin_shufflevector(v, v, b, b + 1, b + 2, b + 3, b + 4, b + 5, b + 6, b + 7),
                                 U16x8);
#endif
}

// The four bytes of pixel k (0..3) of v, each in a 32-bit lane.
template <int kPixel>
inline I32x4 PixelLanes(U8x16 v) {
  const U16x8 half = Widen<kPixel / 2>(v);
#if defined(__x86_64__) || defined(__i386__)
  const __m128i zero = _mm_setzero_si128();
  return (I32x4)(kPixel % 2 == 0 ? _mm_unpacklo_epi16((__m128i)half, zero) : _mm_unpackhi_epi16((__m128i)half, zero));
#else
  constexpr int b = 4 * (kPixel % 2);
  return __builtin_convertvector(__builtin_shufflevector(half, half, b, b + 1, b + 2, b + 3), I32x4);
#endif
}

// The four lanes of v, each 0..255, as the bytes of one pixel.
inline uint32_t PixelOfLanes(I32x4 v) {
#if defined(__x86_64__) || defined(__i386__)
  const __m128i words = _mm_packs_epi32((__m128i)v, (__m128i)v);
  return static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(words, words)));
#else
  return static_cast<uint32_t>(v[0]) | static_cast<uint32_t>(v[1]) << 8 | static_cast<uint32_t>(v[2]) << 16 |
         static_cast<uint32_t>(v[3]) << 24;
#endif
}
