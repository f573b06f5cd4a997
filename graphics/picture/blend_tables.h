// The screens' blend tables: a multiplication table and, directly behind it,
// the table of whole blends, so that a screen reaches both from one pointer
// (T[a][v] at a * 256 + v, B[a][s][d] at 65536 + a * 65536 + s * 256 + d).
#pragma once
#include <cstdint>

struct CAlphaTables {
  // T[a][v] = v * (a + 1) / 256.
  uint8_t m_AlphaMulTable[256][256];
  // B[a][s][d] = min(255, T[a][s] + T[255 - a][d]).
  uint8_t m_AlphaBlendTable[256][256][256];
};
static_assert(sizeof(CAlphaTables) == 65536 + 16777216, "the blend table follows the other");

void BuildAlphaMulTable(CAlphaTables* tables);
// Needs the multiplication table built.
void BuildAlphaBlendTable(CAlphaTables* tables);
