#include <cstddef>

#include "graphics/picture/blit.h"

void BlendByTable(const uint8_t* pP, const uint8_t* pQ, uint8_t* pOut, const uint8_t* pTable, int count, int rows,
                  int skipP, int skipQ, int skipOut) {
  if (!pP || !pQ || !pOut || !pTable || count <= 0) return;
  // Row steps in pointer width: a count and a gap may pass the int range together.
  const ptrdiff_t stepP = ptrdiff_t{count} + skipP;
  const ptrdiff_t stepQ = ptrdiff_t{count} + skipQ;
  const ptrdiff_t stepOut = ptrdiff_t{count} + skipOut;
  for (ptrdiff_t y = 0; y < rows; ++y) {
    const uint8_t* p = pP + y * stepP;
    const uint8_t* q = pQ + y * stepQ;
    uint8_t* out = pOut + y * stepOut;
    for (int i = 0; i < count; ++i) out[i] = p[i] == q[i] ? p[i] : pTable[p[i] * 256 + q[i]];
  }
}
