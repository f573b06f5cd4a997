#include "graphics/picture/blend_tables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>

// Every byte of both tables is the plain formula's.
TEST(BlendTablesTest, EveryEntryIsThePlainFormula) {
  auto t = std::make_unique<CAlphaTables>();
  BuildAlphaMulTable(t.get());
  BuildAlphaBlendTable(t.get());
  auto plain = [](uint32_t a, uint32_t v) { return v * (a + 1) / 256; };
  uint32_t wrongMul = 0;
  uint32_t wrongBlend = 0;
  for (uint32_t a = 0; a < 256; ++a) {
    uint32_t other[256];
    for (uint32_t v = 0; v < 256; ++v) {
      wrongMul += t->m_AlphaMulTable[a][v] != plain(a, v);
      other[v] = plain(255 - a, v);
    }
    for (uint32_t s = 0; s < 256; ++s) {
      const uint32_t mine = plain(a, s);
      const uint8_t* row = t->m_AlphaBlendTable[a][s];
      for (uint32_t d = 0; d < 256; ++d) wrongBlend += row[d] != std::min(255u, mine + other[d]);
    }
  }
  EXPECT_EQ(wrongMul, 0u);
  EXPECT_EQ(wrongBlend, 0u);
}
