// The means are taken in single precision: a window sum below 2^24 is exact
// as a float, and for n up to 2^10 pixels (sum + 0.5) * (1 / n), rounded
// twice, stays within 2^-15 of the true (sum + 0.5) / n, which lies at least
// 0.5 / n from either integer around it: the truncation is the integer
// division's. Vectors of floats multiply where integer division cannot.
#include "graphics/effects/blur_rows.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "graphics/picture/byte_lanes.h"
#include "graphics/picture/pixel_vectors.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace {

typedef float F32x4 __attribute__((vector_size(16)));

template <int kBytes>
struct Lanes {
  typedef int32_t I32 __attribute__((vector_size(kBytes)));
  typedef float F32 __attribute__((vector_size(kBytes)));
  typedef uint8_t U8 __attribute__((vector_size(kBytes / 4)));
};

// Four pixels' B, G, R, alpha cleared.
__attribute__((always_inline)) inline U8x16 ColourBytes(const uint8_t* s) {
  U8x16 four;
  std::memcpy(&four, s, sizeof four);
  return four & U8x16{0xFF, 0xFF, 0xFF, 0, 0xFF, 0xFF, 0xFF, 0, 0xFF, 0xFF, 0xFF, 0, 0xFF, 0xFF, 0xFF, 0};
}

#if defined(__x86_64__) || defined(__i386__)
// The prefix sums below on AVX-512: four pixels in one vector, summed within
// it by two shifts of its lanes.
__attribute__((target("avx512f,avx512bw"))) int PrefixSums16(const uint8_t* s, int w, int32_t* prefix) {
  // The masks keep the wrappers off the intrinsics' undefined operands.
  constexpr __mmask16 kColours = 0x7777, kAll = 0xFFFF;
  const __m512i zero = _mm512_setzero_si512();
  __m512i sum = zero;
  int x = 0;
  for (; x + 4 <= w; x += 4) {
    __m512i v = _mm512_maskz_cvtepu8_epi32(kColours, _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 4 * x)));
    v = _mm512_add_epi32(v, _mm512_maskz_alignr_epi32(kAll, v, zero, 12));
    v = _mm512_add_epi32(v, _mm512_maskz_alignr_epi32(kAll, v, zero, 8));
    _mm512_storeu_si512(prefix + 4 * (x + 1), _mm512_add_epi32(sum, v));
    sum = _mm512_add_epi32(sum, _mm512_maskz_shuffle_i32x4(kAll, v, v, 0xFF));
  }
  return x;
}
#endif

// The running sums of B, G, R before each pixel (alpha lanes 0), four pixels
// a step: their own partial sums first, so that only one addition a step
// waits for the one before. The sums stay below 2^31.
__attribute__((always_inline)) inline void PrefixSums(const uint8_t* s, int w, int32_t* prefix, bool wide) {
  I32x4 sum = {};
  std::memcpy(prefix, &sum, sizeof sum);
  int x = 0;
#if defined(__x86_64__) || defined(__i386__)
  if (wide) {
    x = PrefixSums16(s, w, prefix);
    std::memcpy(&sum, prefix + 4 * x, sizeof sum);
  }
#endif
  for (; x + 4 <= w; x += 4) {
    const U8x16 four = ColourBytes(s + 4 * x);
    const I32x4 p0 = PixelLanes<0>(four);
    const I32x4 p1 = p0 + PixelLanes<1>(four);
    const I32x4 p2 = p1 + PixelLanes<2>(four);
    const I32x4 p3 = p2 + PixelLanes<3>(four);
    const I32x4 out[4] = {sum + p0, sum + p1, sum + p2, sum + p3};
    for (int k = 0; k < 4; ++k) std::memcpy(prefix + 4 * (x + 1 + k), &out[k], sizeof out[k]);
    sum += p3;
  }
  for (; x < w; ++x) {
    I32x4 one = PixelLanes<0>(U8x16{s[4 * x], s[4 * x + 1], s[4 * x + 2]});
    sum += one;
    std::memcpy(prefix + 4 * (x + 1), &sum, sizeof sum);
  }
}

// One pixel's window [from, to).
__attribute__((always_inline)) inline void PixelMean(uint8_t* d, int x, const BlurWindow& b) {
  const int from = std::max(x - b.r, 0), to = std::min(x + b.r, b.w - 1) + 1;
  I32x4 high, low;
  std::memcpy(&high, &b.prefix[4 * static_cast<size_t>(to)], sizeof high);
  std::memcpy(&low, &b.prefix[4 * static_cast<size_t>(from)], sizeof low);
  const F32x4 mean = (__builtin_convertvector(high - low, F32x4) + 0.5f) * b.inverse[static_cast<size_t>(to - from)];
  const uint32_t out = PixelOfLanes(__builtin_convertvector(mean, I32x4));
  std::memcpy(d + 4 * x, &out, 4);
}

// The lanes of v, each 0..255, as bytes at d: the low byte of each lane, by
// shuffles the compiler finds (it does not for the conversion itself).
template <int kBytes>
__attribute__((always_inline)) inline void StoreBytes(uint8_t* d, const typename Lanes<kBytes>::I32& v) {
  if constexpr (kBytes == 16) {
    const uint32_t pixel = PixelOfLanes(v);
    std::memcpy(d, &pixel, sizeof pixel);
  } else if constexpr (kBytes == 32) {
    typedef uint8_t U8x32 __attribute__((vector_size(32)));
    const U8x32 bytes = (U8x32)v;
    const typename Lanes<kBytes>::U8 out = __builtin_shufflevector(bytes, bytes, 0, 4, 8, 12, 16, 20, 24, 28);
    std::memcpy(d, &out, sizeof out);
  } else {
    const typename Lanes<kBytes>::U8 out = __builtin_convertvector(v, typename Lanes<kBytes>::U8);
    std::memcpy(d, &out, sizeof out);
  }
}

// Where a stretch of pixels finds its windows' ends: each end moves with the
// pixel (the prefix at an offset from its lane) or stays (the row's first
// or last prefix); the count is the whole window's or each pixel's own.
enum class End { kMoves, kFirst, kLast };

// Pixels [x0, x1) lane by lane, the last few one by one.
template <int kBytes, End kHigh, End kLow, bool kOwnCounts>
__attribute__((always_inline)) inline void Means(uint8_t* d, int x0, int x1, const BlurWindow& b) {
  using L = Lanes<kBytes>;
  constexpr int kLanes = kBytes / 4;
  const int32_t* prefix = b.prefix.data();
  typename L::I32 last;
  for (int k = 0; k < kLanes; ++k) last[k] = prefix[4 * static_cast<size_t>(b.w) + k % 4];
  const float whole = b.inverse[static_cast<size_t>(2 * b.r + 1)];
  // In locals: the byte stores below might otherwise change them.
  const int32_t* const ahead = prefix + 4 * (b.r + 1);
  const int32_t* const behind = prefix - 4 * b.r;
  const float* const laneInverse = b.laneInverse.data();
  const int end = 4 * x1;
  int i = 4 * x0;
  for (; i + kLanes <= end; i += kLanes) {
    typename L::I32 high = last, low = {};
    if constexpr (kHigh == End::kMoves) std::memcpy(&high, ahead + i, sizeof high);
    if constexpr (kLow == End::kMoves) std::memcpy(&low, behind + i, sizeof low);
    typename L::F32 inverse = {};
    if constexpr (kOwnCounts) {
      std::memcpy(&inverse, laneInverse + i, sizeof inverse);
    } else {
      inverse += whole;
    }
    const typename L::F32 mean = (__builtin_convertvector(high - low, typename L::F32) + 0.5f) * inverse;
    StoreBytes<kBytes>(d + i, __builtin_convertvector(mean, typename L::I32));
  }
  for (int x = i / 4; x < x1; ++x) PixelMean(d, x, b);
}

template <int kBytes>
__attribute__((always_inline)) inline void Row(uint8_t* d, const uint8_t* s, BlurWindow& b) {
  PrefixSums(s, b.w, b.prefix.data(), kBytes == 64);
  // Windows are cut below pixel `cutLow` at the row's start and from
  // `cutHigh` on at its end; where the two overlap every window is the row.
  const int cutLow = std::min(b.r, b.w), cutHigh = std::clamp(b.w - b.r, 0, b.w);
  const int first = std::min(cutLow, cutHigh), second = std::max(cutLow, cutHigh);
  Means<kBytes, End::kMoves, End::kFirst, true>(d, 0, first, b);
  if (cutLow <= cutHigh) {
    Means<kBytes, End::kMoves, End::kMoves, false>(d, first, second, b);
  } else {
    Means<kBytes, End::kLast, End::kFirst, true>(d, first, second, b);
  }
  Means<kBytes, End::kLast, End::kMoves, true>(d, second, b.w, b);
}

PIXEL_LOOP_AVX512 void RowAvx512(uint8_t* d, const uint8_t* s, BlurWindow& b) { Row<64>(d, s, b); }
PIXEL_LOOP_AVX2 void RowAvx2(uint8_t* d, const uint8_t* s, BlurWindow& b) { Row<32>(d, s, b); }
void RowSse2(uint8_t* d, const uint8_t* s, BlurWindow& b) { Row<16>(d, s, b); }

}  // namespace

BlurWindow::BlurWindow(int width, int radius) : w(width), r(radius), prefix(4 * (static_cast<size_t>(width) + 1)) {
  inverse.push_back(0.0f);
  for (int n = 1; n <= 2 * radius + 1; ++n) inverse.push_back(1.0f / static_cast<float>(n));
  for (int x = 0; x < width; ++x) {
    const int n = std::min(x + radius, width - 1) + 1 - std::max(x - radius, 0);
    laneInverse.insert(laneInverse.end(), 4, inverse[static_cast<size_t>(n)]);
  }
}

void BlurRow(uint8_t* d, const uint8_t* s, BlurWindow& window) {
  LoopForPixelVectors(RowSse2, RowAvx2, RowAvx512)(d, s, window);
}
