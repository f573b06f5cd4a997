// The noise smears: rows cut into runs of random lengths, each run painted
// in one colour taken from the source under it.
#include <cstring>
#include <vector>

#include "graphics/picture/byte_lanes.h"
#include "graphics/effects/halves_kernels.h"
#include "graphics/picture/pixel_colour.h"
#include "graphics/picture/pixel_vectors.h"
#include "platform/system/random.h"

namespace {

enum class Smear { kMiddle, kMean };

constexpr int kLongestRun = 272;  // 256 t + 16 at t = 1

typedef float F32x4 __attribute__((vector_size(16)));

__attribute__((always_inline)) inline void Fill(uint8_t* d, uint32_t pixel, int n) {
  for (int i = 0; i < n; ++i) StorePixel(d + 4 * i, pixel);
}

// x % n for x below 2^15 and n from 1 to 2^9, by a multiplication: with
// m = floor(2^24 / n) + 1, x * m >> 24 is floor(x / n) while x * (m * n -
// 2^24) stays below 2^24.
struct Modulo {
  explicit Modulo(int divisor) : n(static_cast<uint32_t>(divisor)), m((uint32_t{1} << 24) / n + 1) {}
  int operator()(int x) const {
    const uint32_t q = static_cast<uint32_t>((uint64_t{static_cast<uint32_t>(x)} * m) >> 24);
    return static_cast<int>(static_cast<uint32_t>(x) - q * n);
  }
  uint32_t n, m;
};

template <int kBytes>
struct Lanes {
  typedef uint8_t U8 __attribute__((vector_size(kBytes)));
  typedef uint16_t U16 __attribute__((vector_size(kBytes)));
};

// The two halves of kBytes of pixels added to 16-bit lanes: byte k of each
// pixel lands in lanes k, k + 4, ... (Out parameters: a vector result would
// change the calling convention.)
template <int kBytes>
__attribute__((always_inline)) inline void AddWidened(const uint8_t* s, typename Lanes<kBytes>::U16& sum) {
  if constexpr (kBytes == 16) {
    U8x16 v;
    std::memcpy(&v, s, sizeof v);
    sum += Widen<0>(v) + Widen<1>(v);
  } else {
    typedef uint8_t Half __attribute__((vector_size(kBytes / 2)));
    Half low, high;
    std::memcpy(&low, s, sizeof low);
    std::memcpy(&high, s + kBytes / 2, sizeof high);
    sum += __builtin_convertvector(low, typename Lanes<kBytes>::U16) +
           __builtin_convertvector(high, typename Lanes<kBytes>::U16);
  }
}

// Lanes k, k + 4, ... of a 16-bit vector added into the eight of `out`.
template <int kBytes>
__attribute__((always_inline)) inline void AddFolded(const typename Lanes<kBytes>::U16& v, U16x8& out) {
  if constexpr (kBytes == 16) {
    out += v;
  } else {
    typedef uint16_t Half __attribute__((vector_size(kBytes / 2)));
    Half low, high;
    std::memcpy(&low, &v, sizeof low);
    std::memcpy(&high, reinterpret_cast<const uint8_t*>(&v) + kBytes / 2, sizeof high);
    AddFolded<kBytes / 2>(low + high, out);
  }
}

// The truncated mean of n pixels' B, G, R, alpha 0, summed kBytes / 4
// pixels a step in 16-bit lanes, two lanes for each byte of kBytes / 8
// pixels: a run of at most 272 pixels puts at most 136 bytes of 255 into a
// lane. The division is by (sum + 0.5) * (1 / n) in single precision, which
// truncates to the integer quotient for every sum of up to 1024 bytes.
template <int kBytes>
__attribute__((always_inline)) inline uint32_t Mean(const uint8_t* s, int n, const float* inverse) {
  typename Lanes<kBytes>::U16 wide = {};
  U16x8 lanes = {};
  int i = 0;
  for (; i + kBytes / 4 <= n; i += kBytes / 4) AddWidened<kBytes>(s + 4 * i, wide);
  for (; i + 4 <= n; i += 4) AddWidened<16>(s + 4 * i, lanes);
  AddFolded<kBytes>(wide, lanes);
  I32x4 sum = {lanes[0] + lanes[4], lanes[1] + lanes[5], lanes[2] + lanes[6], 0};
  for (; i < n; ++i)
    for (int c = 0; c < 3; ++c) sum[c] += s[4 * i + c];
  return PixelOfLanes(__builtin_convertvector((__builtin_convertvector(sum, F32x4) + 0.5f) * inverse[n], I32x4));
}

// One row from its runs.
template <int kBytes>
__attribute__((always_inline)) inline void PaintRow(uint8_t* d, const uint8_t* s, const int* runs, size_t count,
                                                    Smear colour, const float* inverse) {
  for (size_t k = 0, x = 0; k < count; x += static_cast<size_t>(runs[k++])) {
    const int n = runs[k];
    const uint32_t pixel = colour == Smear::kMiddle ? LoadPixel(s + 4 * (x + n / 2)) & kPixelColourBits
                                                    : Mean<kBytes>(s + 4 * x, n, inverse);
    Fill(d + 4 * x, pixel, n);
  }
}

PIXEL_LOOP_AVX512 void PaintAvx512(uint8_t* d, const uint8_t* s, const int* runs, size_t count, Smear colour,
                                   const float* inverse) {
  PaintRow<64>(d, s, runs, count, colour, inverse);
}
PIXEL_LOOP_AVX2 void PaintAvx2(uint8_t* d, const uint8_t* s, const int* runs, size_t count, Smear colour,
                               const float* inverse) {
  PaintRow<32>(d, s, runs, count, colour, inverse);
}
void PaintSse2(uint8_t* d, const uint8_t* s, const int* runs, size_t count, Smear colour, const float* inverse) {
  PaintRow<16>(d, s, runs, count, colour, inverse);
}

void SmearFx(CBuffer* destination, const CBuffer* source, float t, Smear colour) {
  const KernelArea area = CommonArea(destination, source);
  if (area.w == 0) return;
  const int longest = static_cast<int>(256.0f * ClampProgress(t) + 16.0f);
  const Modulo modulo(longest);
  float inverse[kLongestRun + 1] = {};
  for (int n = 1; n <= longest; ++n) inverse[n] = 1.0f / static_cast<float>(n);
  std::vector<int> runs(static_cast<size_t>(area.w));
  const auto paint = LoopForPixelVectors(PaintSse2, PaintAvx2, PaintAvx512);
  for (int y = 0; y < area.h; ++y) {
    const uint8_t* s = source->Pixel(0, y);
    uint8_t* d = destination->Pixel(0, y);
    // A run reads one pixel of its middle: too few for the processor to see
    // the row being walked, so the next row is fetched ahead by hand.
    if (colour == Smear::kMiddle && y + 1 < area.h) {
      const uint8_t* next = source->Pixel(0, y + 1);
      for (int x = 0; x < area.w; x += 16) __builtin_prefetch(next + 4 * x);
    }
    // The row's draws first: each is an atomic step, which would otherwise
    // wait for the stores of the run before it.
    size_t count = 0;
    for (int x = 0; x < area.w; x += runs[count++]) runs[count] = std::min(1 + modulo(plat::NextRandom()), area.w - x);
    paint(d, s, runs.data(), count, colour, inverse);
  }
}

}  // namespace

void NoiseSmear(CBuffer* destination, const CBuffer* source, float t) {
  SmearFx(destination, source, t, Smear::kMiddle);
}

void NoiseSmear2(CBuffer* destination, const CBuffer* source, float t) {
  SmearFx(destination, source, t, Smear::kMean);
}
