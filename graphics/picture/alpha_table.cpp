/*
 * Fills each allocated row of the shared a * b / 255 table.
 */
#include "graphics/picture/alpha_table.h"

uint8_t* g_apAlphaTable[256] = {};

void BuildAlphaTable() {
  for (int a = 0; a < 256; ++a) {
    uint8_t* row = g_apAlphaTable[a];
    if (!row) continue;
    // Truncates: a = 1 and b = 254 give 0.
    for (int b = 0; b < 256; ++b) row[b] = static_cast<uint8_t>(a * b / 255);
  }
}
