// The colour copy of whole rows: one plain loop, which the compiler turns
// into vectors of each width.
#include "graphics/picture/pixel_colour.h"
#include "graphics/picture/pixel_vectors.h"

namespace {

__attribute__((always_inline)) inline void Copy(uint8_t* d, const uint8_t* s, int n) {
  for (int i = 0; i < n; ++i) CopyColour(d + 4 * i, s + 4 * i);
}

PIXEL_LOOP_AVX512 void CopyAvx512(uint8_t* d, const uint8_t* s, int n) { Copy(d, s, n); }
PIXEL_LOOP_AVX2 void CopyAvx2(uint8_t* d, const uint8_t* s, int n) { Copy(d, s, n); }
void CopySse2(uint8_t* d, const uint8_t* s, int n) { Copy(d, s, n); }

}  // namespace

void CopyColourRow(uint8_t* d, const uint8_t* s, int n) { LoopForPixelVectors(CopySse2, CopyAvx2, CopyAvx512)(d, s, n); }
