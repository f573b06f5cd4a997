// The two-pixel "MMX" blend: every byte, alpha included, becomes
// u + (((s - u) * (k >> 1)) >> 7) in 16-bit lanes: the games' pictures were
// made to look as this path draws them. Written once with the compiler's vector types and built for
// SSE2, AVX2 and AVX-512: the results are identical, the widest available runs.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>

#include "graphics/picture/blend_row.h"
#include "graphics/picture/pixel_vectors.h"

namespace {

// One pixel of the same arithmetic: the row tails.
template <BlendWeight kKind>
inline void Pixel(uint8_t* out, const uint8_t* s, const uint8_t* u, int k) {
  const int half = PixelWeight<kKind>(s[3], k) >> 1;
  for (int c = 0; c < 4; ++c) out[c] = static_cast<uint8_t>(std::clamp(u[c] + (((s[c] - u[c]) * half) >> 7), 0, 255));
}

// Each pixel's alpha byte, zero-extended into both of its 16-bit lanes: on
// SSE2 by interleaving with zeros; where a byte shuffle exists, by copying
// it into all four bytes (one shuffle) and shifting each 16-bit lane down.
// (Out parameters: a vector result would change the calling convention.)
template <class V, size_t... kIs>
__attribute__((always_inline)) inline void SpreadAlpha(const V& v, V& out, std::index_sequence<kIs...>) {
  if constexpr (sizeof(V) == 16) {
    out = __builtin_shufflevector(v, V{}, (kIs % 2 ? sizeof(V) : (kIs | 3))...);
  } else {
    typedef uint16_t U16 __attribute__((vector_size(sizeof(V))));
    out = (V)((U16)__builtin_shufflevector(v, v, (kIs | 3)...) >> 8);
  }
}

template <int kBytes>
struct Lanes {
  typedef uint32_t U32 __attribute__((vector_size(kBytes)));
  typedef uint8_t U8 __attribute__((vector_size(kBytes)));
  typedef uint16_t U16 __attribute__((vector_size(kBytes)));
  typedef int16_t I16 __attribute__((vector_size(kBytes)));
};

// kBytes / 4 pixels. Each 16-bit lane holds one byte: the even bytes (B, R)
// and the odd bytes (G, A) are blended apart, so a pixel's half weight is one
// 32-bit lane repeated in both halves and nothing needs unpacking. Every lane's
// result lies between u and s, so the saturation never applies.
template <BlendWeight kKind, int kBytes>
__attribute__((always_inline)) inline void Block(uint8_t* out, const uint8_t* s, const uint8_t* u, int k) {
  using L = Lanes<kBytes>;
  typename L::U32 sv, uv;
  std::memcpy(&sv, s, kBytes);
  std::memcpy(&uv, u, kBytes);
  using U32 = typename L::U32;
  using U8 = typename L::U8;
  using U16 = typename L::U16;
  using I16 = typename L::I16;
  U32 half;
  if constexpr (kKind == BlendWeight::kConstant) {
    half = U32{} + static_cast<uint32_t>((k >> 1) * 0x10001);
  } else {
    U8 spread;
    SpreadAlpha((U8)sv, spread, std::make_index_sequence<kBytes>());
    const U16 a = (U16)spread;
    // a * k < 65536, so the 16-bit product is exact.
    half = (U32)(kKind == BlendWeight::kSourceAlpha ? a >> 1 : (a * static_cast<uint16_t>(k)) >> 9);
  }
  const I16 se = (I16)(sv & 0x00FF00FF), ue = (I16)(uv & 0x00FF00FF);
  const I16 so = (I16)((U16)sv >> 8), uo = (I16)((U16)uv >> 8);
  const I16 even = ue + (((se - ue) * (I16)half) >> 7);
  const I16 odd = uo + (((so - uo) * (I16)half) >> 7);
  const U16 r = (U16)even | ((U16)odd << 8);
  std::memcpy(out, &r, kBytes);
}

template <BlendWeight kKind, int kBytes>
__attribute__((always_inline)) inline void Row(uint8_t* out, const uint8_t* s, const uint8_t* u, int n, int k) {
  constexpr int kPixels = kBytes / 4;
  int i = 0;
  // Up to where the output meets a boundary of the widest vector: the
  // screens start 16 bytes into a page, and a store across two cache lines
  // costs twice.
  if constexpr (kBytes > 16) {
    const int ahead = static_cast<int>((kBytes - reinterpret_cast<uintptr_t>(out) % kBytes) % kBytes / 4);
    const int head = ahead < n ? ahead : n;
    for (; i < head % 4; ++i) Pixel<kKind>(out + 4 * i, s + 4 * i, u + 4 * i, k);
    for (; i < head; i += 4) Block<kKind, 16>(out + 4 * i, s + 4 * i, u + 4 * i, k);
  }
  // Four blocks a step let the loads of one run ahead of the stores of the
  // others (twice the rate where the source streams from memory).
#pragma GCC unroll 4
  for (; i + kPixels <= n; i += kPixels) Block<kKind, kBytes>(out + 4 * i, s + 4 * i, u + 4 * i, k);
  if constexpr (kBytes > 32) {
    for (; i + 8 <= n; i += 8) Block<kKind, 32>(out + 4 * i, s + 4 * i, u + 4 * i, k);
  }
  if constexpr (kBytes > 16) {
    for (; i + 4 <= n; i += 4) Block<kKind, 16>(out + 4 * i, s + 4 * i, u + 4 * i, k);
  }
  for (; i < n; ++i) Pixel<kKind>(out + 4 * i, s + 4 * i, u + 4 * i, k);
}

template <int kBytes>
__attribute__((always_inline)) inline void Dispatch(uint8_t* out, const uint8_t* s, const uint8_t* u, int n,
                                                    BlendWeight kind, int k) {
  switch (kind) {
    case BlendWeight::kSourceAlpha: return Row<BlendWeight::kSourceAlpha, kBytes>(out, s, u, n, k);
    case BlendWeight::kConstant: return Row<BlendWeight::kConstant, kBytes>(out, s, u, n, k);
    case BlendWeight::kOpacity: return Row<BlendWeight::kOpacity, kBytes>(out, s, u, n, k);
  }
}

}  // namespace

PIXEL_LOOP_AVX512 static void RowAvx512(uint8_t* out, const uint8_t* s, const uint8_t* u, int n, BlendWeight kind,
                                        int k) {
  Dispatch<64>(out, s, u, n, kind, k);
}
PIXEL_LOOP_AVX2 static void RowAvx2(uint8_t* out, const uint8_t* s, const uint8_t* u, int n, BlendWeight kind, int k) {
  Dispatch<32>(out, s, u, n, kind, k);
}
static void RowSse2(uint8_t* out, const uint8_t* s, const uint8_t* u, int n, BlendWeight kind, int k) {
  Dispatch<16>(out, s, u, n, kind, k);
}

void BlendRowMmx(uint8_t* pOut, const uint8_t* pSrc, const uint8_t* pUnder, int n, BlendWeight kind, int k) {
  LoopForPixelVectors(RowSse2, RowAvx2, RowAvx512)(pOut, pSrc, pUnder, n, kind, k);
}
