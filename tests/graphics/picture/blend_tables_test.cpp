/*
 * Checks CAlphaTables against v * (a + 1) / 256. The multiply table is checked directly. Each
 * blend plane's row s, entry d must be min(255, mul(a, s) + mul(255 - a, d)). A plane is filled
 * only on its first request through AlphaBlendPlane, and asking again returns the same pointer.
 */
#include "graphics/picture/blend_tables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>

// Every byte of both tables is the plain formula's.
TEST(BlendTablesTest, EveryEntryIsThePlainFormula) {
  auto t = std::make_unique<CAlphaTables>();
  BuildAlphaMulTable(t.get());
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
      const uint8_t* row = AlphaBlendPlane(t.get(), static_cast<int>(a)) + s * 256;
      for (uint32_t d = 0; d < 256; ++d) wrongBlend += row[d] != std::min(255u, mine + other[d]);
    }
  }
  EXPECT_EQ(wrongMul, 0u);
  EXPECT_EQ(wrongBlend, 0u);
}

// A plane is built when it is first asked for, and only that one.
TEST(BlendTablesTest, APlaneIsBuiltOnFirstUse) {
  auto t = std::make_unique<CAlphaTables>();
  BuildAlphaMulTable(t.get());
  EXPECT_EQ(t->m_AlphaBlendTable[100][200][50], 0);
  const uint8_t* plane = AlphaBlendPlane(t.get(), 100);
  EXPECT_EQ(plane, &t->m_AlphaBlendTable[100][0][0]);
  // 200 * 101 / 256 = 78 and 50 * 156 / 256 = 30, so the entry is 108.
  EXPECT_EQ(plane[200 * 256 + 50], 200 * 101 / 256 + 50 * 156 / 256);
  EXPECT_EQ(t->m_AlphaBlendTable[101][200][50], 0);
  EXPECT_EQ(AlphaBlendPlane(t.get(), 100), plane);
}
