// The rule dissolve: the mask byte of each pixel decides when it turns from
// the old picture to the new one.
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "graphics/picture/pixel_vectors.h"
#include "graphics/effects/wipe_kernels.h"
#include "graphics/effects/wipe_rows.h"

namespace {

// The old picture's weight in 128ths at step T for mask byte m; the "MMX"
// path's byte saturation stops it at 127.
struct Weight {
  int32_t shift;  // 256 - T
  int32_t most;
  int32_t operator()(int32_t m) const { return std::clamp((m + shift) >> 1, 0, most); }
};

inline void Pixel(uint8_t* d, const uint8_t* p, const uint8_t* q, int32_t k) {
  for (int c = 0; c < 4; ++c) {
    const int16_t diff = static_cast<int16_t>(p[c] - q[c]);
    d[c] = static_cast<uint8_t>(q[c] + static_cast<int16_t>(static_cast<int16_t>(diff * k) >> 7));
  }
}

template <int kBytes>
struct Lanes {
  typedef uint32_t U32 __attribute__((vector_size(kBytes)));
  typedef int32_t I32 __attribute__((vector_size(kBytes)));
  typedef int16_t I16 __attribute__((vector_size(kBytes)));
  typedef uint16_t U16 __attribute__((vector_size(kBytes)));
  typedef uint8_t Mask __attribute__((vector_size(kBytes / 4)));
};

// kBytes / 4 pixels: each byte q + ((p - q) * k >> 7) in 16-bit lanes, the
// even bytes (B, R) apart from the odd ones (G, A), so that a pixel's weight
// is one 32-bit lane repeated in both halves; (p - q) * k stays within
// +-255 * 128.
template <int kBytes>
__attribute__((always_inline)) inline void Block(uint8_t* d, const uint8_t* p, const uint8_t* q, const uint8_t* m,
                                                 const Weight& weight) {
  using L = Lanes<kBytes>;
  typename L::Mask mask;
  typename L::U32 pv, qv;
  std::memcpy(&mask, m, sizeof mask);
  std::memcpy(&pv, p, kBytes);
  std::memcpy(&qv, q, kBytes);
  typename L::I32 k = (__builtin_convertvector(mask, typename L::I32) + weight.shift) >> 1;
  k = k < 0 ? 0 : k;
  k = k > weight.most ? weight.most : k;
  const typename L::I16 both = (typename L::I16)(k | k << 16);
  const typename L::I16 pe = (typename L::I16)(pv & 0x00FF00FF), qe = (typename L::I16)(qv & 0x00FF00FF);
  const typename L::I16 po = (typename L::I16)((pv >> 8) & 0x00FF00FF), qo = (typename L::I16)((qv >> 8) & 0x00FF00FF);
  const typename L::I16 even = qe + (((pe - qe) * both) >> 7);
  const typename L::I16 odd = qo + (((po - qo) * both) >> 7);
  const typename L::U16 out = (typename L::U16)even | (typename L::U16)odd << 8;
  std::memcpy(d, &out, kBytes);
}

template <int kBytes>
__attribute__((always_inline)) inline void Row(uint8_t* d, const uint8_t* p, const uint8_t* q, const uint8_t* m, int n,
                                               const Weight& weight) {
  constexpr int kPixels = kBytes / 4;
  int x = 0;
  // Up to where the output meets a boundary of the vector: stores across two
  // cache lines cost twice.
  const int ahead = static_cast<int>((kBytes - reinterpret_cast<uintptr_t>(d) % kBytes) % kBytes / 4);
  for (; x < ahead && x < n; ++x) Pixel(d + 4 * x, p + 4 * x, q + 4 * x, weight(m[x]));
#pragma GCC unroll 2
  for (; x + kPixels <= n; x += kPixels) Block<kBytes>(d + 4 * x, p + 4 * x, q + 4 * x, m + x, weight);
  for (; x < n; ++x) Pixel(d + 4 * x, p + 4 * x, q + 4 * x, weight(m[x]));
}

PIXEL_LOOP_AVX512 void RowAvx512(uint8_t* d, const uint8_t* p, const uint8_t* q, const uint8_t* m, int n,
                                 const Weight& weight) {
  Row<64>(d, p, q, m, n, weight);
}
PIXEL_LOOP_AVX2 void RowAvx2(uint8_t* d, const uint8_t* p, const uint8_t* q, const uint8_t* m, int n,
                             const Weight& weight) {
  Row<32>(d, p, q, m, n, weight);
}
void RowSse2(uint8_t* d, const uint8_t* p, const uint8_t* q, const uint8_t* m, int n, const Weight& weight) {
  Row<16>(d, p, q, m, n, weight);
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
  const Weight weight{256 - step, mmx ? 127 : 128};
  const auto row = LoopForPixelVectors(RowSse2, RowAvx2, RowAvx512);
  for (int y = 0; y < e.h; ++y)
    row(destination->Pixel(0, y), oldPicture->Pixel(0, y), newPicture->Pixel(0, y),
        mask + static_cast<size_t>(y) * maskWidth, e.w, weight);
}
