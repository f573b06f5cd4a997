/*
 * Fills the alpha lookup tables; the multiply table must be built first, since the blend table
 * reads its rows.
 */
#include "graphics/blend_tables.h"

// v * (a + 1) / 256: a = 255 keeps v, a = 0 gives 0 for every v, a = 127 turns 200 into 100.
void BuildAlphaMulTable(CAlphaTables* t) {
  for (int a = 0; a < 256; ++a)
    for (int v = 0; v < 256; ++v) t->m_AlphaMulTable[a][v] = static_cast<uint8_t>(v * (a + 1) / 256);
}

void BuildAlphaBlendTable(CAlphaTables* t) {
  for (int a = 0; a < 256; ++a) {
    const uint8_t* src = t->m_AlphaMulTable[a];
    const uint8_t* dst = t->m_AlphaMulTable[255 - a];
    for (int s = 0; s < 256; ++s) {
      uint8_t* row = t->m_AlphaBlendTable[a][s];
      for (int d = 0; d < 256; ++d) {
        const int sum = src[s] + dst[d];
        // Source scaled by a plus destination scaled by 255 - a, clamped to a byte.
        row[d] = static_cast<uint8_t>(sum > 255 ? 255 : sum);
      }
    }
  }
}
