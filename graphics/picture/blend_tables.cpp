#include "graphics/picture/blend_tables.h"

void BuildAlphaMulTable(CAlphaTables* t) {
  // Row a steps by a + 1 from one value to the next.
  for (int a = 0; a < 256; ++a) {
    uint8_t* row = t->m_AlphaMulTable[a];
    uint32_t product = 0;
    for (int v = 0; v < 256; ++v, product += static_cast<uint32_t>(a) + 1) row[v] = static_cast<uint8_t>(product >> 8);
  }
}

namespace {

void BuildAlphaBlendPlane(CAlphaTables* t, int a) {
  const uint8_t* src = t->m_AlphaMulTable[a];
  const uint8_t* dst = t->m_AlphaMulTable[255 - a];
  for (int s = 0; s < 256; ++s) {
    // The destination's row raised by one source value, saturated: a byte
    // sum that wrapped is below the addend. Written so, it is one vector
    // add with saturation per 16 entries.
    const uint8_t lift = src[s];
    uint8_t* row = t->m_AlphaBlendTable[a][s];
    for (int d = 0; d < 256; ++d) {
      const auto sum = static_cast<uint8_t>(dst[d] + lift);
      row[d] = sum < lift ? 255 : sum;
    }
  }
}

}  // namespace

const uint8_t* AlphaBlendPlane(CAlphaTables* t, int a) {
  std::call_once(t->m_PlaneBuilt[a], BuildAlphaBlendPlane, t, a);
  return &t->m_AlphaBlendTable[a][0][0];
}
