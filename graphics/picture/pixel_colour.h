// One pixel's B, G, R written over the destination's own alpha, copied or
// blended by the source's alpha: the pixel steps of the scalers and rotators.
#pragma once
#include <cstdint>
#include <cstring>

inline constexpr uint32_t kPixelColourBits = 0x00FFFFFF;

inline uint32_t LoadPixel(const uint8_t* p) {
  uint32_t v;
  std::memcpy(&v, p, 4);
  return v;
}

inline void StorePixel(uint8_t* p, uint32_t v) { std::memcpy(p, &v, 4); }

// `colour` in bits 0 to 23.
inline void PutColour(uint8_t* d, uint32_t colour) {
  StorePixel(d, (LoadPixel(d) & ~kPixelColourBits) | (colour & kPixelColourBits));
}

inline void CopyColour(uint8_t* d, const uint8_t* s) { PutColour(d, LoadPixel(s)); }

// CopyColour over n pixels, on the widest vectors the processor has.
void CopyColourRow(uint8_t* d, const uint8_t* s, int n);

// d + ((s - d) * a >> 8) with the source alpha a.
inline void BlendColour(uint8_t* d, const uint8_t* s) {
  const int a = s[3];
  for (int k = 0; k < 3; ++k) d[k] = static_cast<uint8_t>(d[k] + (((s[k] - d[k]) * a) >> 8));
}
