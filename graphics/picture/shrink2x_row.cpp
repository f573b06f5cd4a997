/*
 * Averages 2 x 2 blocks of 32-bit pixels one destination row at a time, with the same lane
 * arithmetic built for 16 and 32 bytes. The 32-byte build is chosen on the first call when the
 * processor has AVX2. Whole blocks go through Block and the remaining pixels through Pixel, which
 * gives the same bytes.
 */
#include "graphics/picture/shrink2x_row.h"

#include <cstring>
#include <utility>

namespace {

// This scalar form handles the tail of a row, with the same truncating sum >> 2.
void Pixel(uint8_t* out, const uint8_t* top, const uint8_t* bottom) {
  for (int k = 0; k < 3; ++k) out[k] = static_cast<uint8_t>((top[k] + top[4 + k] + bottom[k] + bottom[4 + k]) >> 2);
}

template <int kBytes>
struct Lanes {
  typedef uint32_t U32 __attribute__((vector_size(kBytes)));
};

// kBytes / 4 destination pixels from twice as many of each row. In every
// 32-bit lane B and R are summed in bits 0-9 and 16-25, G apart in bits
// 8-17; alpha is not summed and the destination's is kept.
template <int kBytes, size_t... kIs>
__attribute__((always_inline)) inline void Block(uint8_t* out, const uint8_t* top, const uint8_t* bottom,
                                                 std::index_sequence<kIs...>) {
  using U32 = typename Lanes<kBytes>::U32;
  U32 t0, t1, b0, b1, d;
  std::memcpy(&t0, top, kBytes);
  std::memcpy(&t1, top + kBytes, kBytes);
  std::memcpy(&b0, bottom, kBytes);
  std::memcpy(&b1, bottom + kBytes, kBytes);
  std::memcpy(&d, out, kBytes);
  // Four samples of 255 sum to 1020, which fits in 10 bits. So B, in bits 0-9, stays clear of R at
  // 16, and G is summed in its own vector.
  const U32 br = U32{} + 0x00FF00FFu, g = U32{} + 0x0000FF00u;
  const U32 br0 = (t0 & br) + (b0 & br), br1 = (t1 & br) + (b1 & br);
  const U32 g0 = (t0 & g) + (b0 & g), g1 = (t1 & g) + (b1 & g);
  // Lane k adds lanes 2k and 2k + 1 of br0:br1, which are two horizontally adjacent pixels; with
  // 16 bytes, that is lanes 0, 2, 4, 6 plus lanes 1, 3, 5, 7.
  const U32 brSum = __builtin_shufflevector(br0, br1, (2 * kIs)...) + __builtin_shufflevector(br0, br1, (2 * kIs + 1)...);
  const U32 gSum = __builtin_shufflevector(g0, g1, (2 * kIs)...) + __builtin_shufflevector(g0, g1, (2 * kIs + 1)...);
  // After >> 2, the masks keep bits 0-7, 8-15 and 16-23, each the sum divided by 4; the low bits
  // of R and G that shifted down are masked off.
  const U32 r = ((brSum >> 2) & br) | ((gSum >> 2) & g) | (d & 0xFF000000u);
  std::memcpy(out, &r, kBytes);
}

template <int kBytes>
__attribute__((always_inline)) inline void Row(uint8_t* out, const uint8_t* top, const uint8_t* bottom, int n) {
  constexpr int kPixels = kBytes / 4;
  int i = 0;
  for (; i + kPixels <= n; i += kPixels)
    Block<kBytes>(out + 4 * i, top + 8 * i, bottom + 8 * i, std::make_index_sequence<kPixels>());
  for (; i < n; ++i) Pixel(out + 4 * i, top + 8 * i, bottom + 8 * i);
}

#if defined(__x86_64__) || defined(__i386__)
__attribute__((target("avx2"))) void RowAvx2(uint8_t* out, const uint8_t* top, const uint8_t* bottom, int n) {
  Row<32>(out, top, bottom, n);
}
#endif
void RowSse2(uint8_t* out, const uint8_t* top, const uint8_t* bottom, int n) { Row<16>(out, top, bottom, n); }

using RowFn = void (*)(uint8_t*, const uint8_t*, const uint8_t*, int);

RowFn BestRow() {
#if defined(__x86_64__) || defined(__i386__)
  __builtin_cpu_init();
  if (__builtin_cpu_supports("avx2")) return RowAvx2;
#endif
  return RowSse2;
}

}  // namespace

void Shrink2xRow(uint8_t* out, const uint8_t* top, const uint8_t* bottom, int n) {
  // The function-local static picks the row function once, on the first call.
  static const RowFn best = BestRow();
  best(out, top, bottom, n);
}
