// The colour copy of whole rows, written once with the compiler's vector
// types and built for each width (a plain loop of CopyColour stays scalar at
// -O2: the compiler will not vectorise a loop of unknown length whose ends
// may overlap).
#include <cstdint>
#include <cstring>

#include "graphics/picture/pixel_colour.h"
#include "graphics/picture/pixel_vectors.h"

namespace {

template <int kBytes>
__attribute__((always_inline)) inline void Copy(uint8_t* d, const uint8_t* s, int n) {
  typedef uint32_t Pixels __attribute__((vector_size(kBytes)));
  constexpr int kPixels = kBytes / 4;
  int i = 0;
  // A destination less than a vector past its source reads pixels the
  // pixel-by-pixel copy has already written: that one stays pixel by pixel.
  const uintptr_t ahead = reinterpret_cast<uintptr_t>(d) - reinterpret_cast<uintptr_t>(s);
  if (ahead == 0 || ahead >= kBytes) {
    for (; i + kPixels <= n; i += kPixels) {
      Pixels from, to;
      std::memcpy(&from, s + 4 * i, kBytes);
      std::memcpy(&to, d + 4 * i, kBytes);
      to = (to & ~kPixelColourBits) | (from & kPixelColourBits);
      std::memcpy(d + 4 * i, &to, kBytes);
    }
  }
  for (; i < n; ++i) CopyColour(d + 4 * i, s + 4 * i);
}

PIXEL_LOOP_AVX512 void CopyAvx512(uint8_t* d, const uint8_t* s, int n) { Copy<64>(d, s, n); }
PIXEL_LOOP_AVX2 void CopyAvx2(uint8_t* d, const uint8_t* s, int n) { Copy<32>(d, s, n); }
void CopySse2(uint8_t* d, const uint8_t* s, int n) { Copy<16>(d, s, n); }

}  // namespace

void CopyColourRow(uint8_t* d, const uint8_t* s, int n) { LoopForPixelVectors(CopySse2, CopyAvx2, CopyAvx512)(d, s, n); }
