/*
 * Combines two byte pictures through a 256 by 256 lookup table, row by row, each row stepping by
 * count plus its own skip.
 */
#include <cstddef>

#include "graphics/blit.h"

void BlendByTable(const uint8_t* pP, const uint8_t* pQ, uint8_t* pOut, const uint8_t* pTable, int count, int rows,
                  int skipP, int skipQ, int skipOut) {
  if (!pP || !pQ || !pOut || !pTable || count <= 0) return;
  for (ptrdiff_t y = 0; y < rows; ++y) {
    const uint8_t* p = pP + y * (count + skipP);
    const uint8_t* q = pQ + y * (count + skipQ);
    uint8_t* out = pOut + y * (count + skipOut);
    // Equal bytes pass unchanged; otherwise p picks the table row, so p = 3, q = 7 reads entry
    // 775.
    for (int i = 0; i < count; ++i) out[i] = p[i] == q[i] ? p[i] : pTable[p[i] * 256 + q[i]];
  }
}
