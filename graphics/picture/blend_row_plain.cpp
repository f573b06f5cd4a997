/*
 * The plain blend row: B, G, R move toward the source by weight / 256, and the alpha byte takes
 * the weight, except that a constant weight keeps the under pixel's alpha.
 */
#include "graphics/picture/blend_row.h"

namespace {

template <BlendWeight kKind>
void Row(uint8_t* out, const uint8_t* s, const uint8_t* u, int n, int k) {
  for (int i = 0; i < n; ++i, out += 4, s += 4, u += 4) {
    const int a = PixelWeight<kKind>(s[3], k);
    // Read before any byte is written, because `out` may be `u`.
    const uint8_t alpha = kKind == BlendWeight::kConstant ? u[3] : static_cast<uint8_t>(a);
    // The shift falls one short at full weight: u = 0, s = 255 and a = 255 give 65025 >> 8 = 254.
    for (int c = 0; c < 3; ++c) out[c] = static_cast<uint8_t>(u[c] + (((s[c] - u[c]) * a) >> 8));
    out[3] = alpha;
  }
}

}  // namespace

void BlendRowPlain(uint8_t* pOut, const uint8_t* pSrc, const uint8_t* pUnder, int n, BlendWeight kind, int k) {
  switch (kind) {
    case BlendWeight::kSourceAlpha: return Row<BlendWeight::kSourceAlpha>(pOut, pSrc, pUnder, n, k);
    case BlendWeight::kConstant: return Row<BlendWeight::kConstant>(pOut, pSrc, pUnder, n, k);
    case BlendWeight::kOpacity: return Row<BlendWeight::kOpacity>(pOut, pSrc, pUnder, n, k);
  }
}
