// The row loops of the alpha blends, on both paths. `pOut` may be `pUnder`.
#pragma once
#include <cstdint>

// How a row weighs each pixel: by the source's alpha, by one constant k
// (0..255), or by (source alpha * k) >> 8 with an opacity k of 0..254.
enum class BlendWeight { kSourceAlpha, kConstant, kOpacity };

template <BlendWeight kKind>
inline int PixelWeight(int alpha, int k) {
  return kKind == BlendWeight::kConstant ? k : kKind == BlendWeight::kSourceAlpha ? alpha : (alpha * k) >> 8;
}

// Plain: B, G, R become u + ((s - u) * a >> 8); alpha becomes the weight, or
// stays the under pixel's for a constant weight.
void BlendRowPlain(uint8_t* pOut, const uint8_t* pSrc, const uint8_t* pUnder, int n, BlendWeight kind, int k);
// MMX: all four bytes become u + (((s - u) * (a >> 1)) >> 7), saturated; on
// the vectors of PixelVectorsInUse().
void BlendRowMmx(uint8_t* pOut, const uint8_t* pSrc, const uint8_t* pUnder, int n, BlendWeight kind, int k);
