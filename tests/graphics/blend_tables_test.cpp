/*
 * Fills both alpha tables and compares every entry with integer formulas: v*(a+1)/256 for the
 * multiply, so a=255 keeps v, and for the blend the two weighted terms summed and capped at 255.
 */
#include "graphics/blend_tables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

// Every byte of both tables is the plain formula's.
TEST(BlendTablesTest, EveryEntryIsThePlainFormula) {
  auto t = std::make_unique<CAlphaTables>();
  BuildAlphaMulTable(t.get());
  BuildAlphaBlendTable(t.get());
  int wrongMul = 0;
  int wrongBlend = 0;
  for (int a = 0; a < 256; ++a)
    for (int v = 0; v < 256; ++v) wrongMul += t->m_AlphaMulTable[a][v] != v * (a + 1) / 256;
  for (int a = 0; a < 256; ++a)
    for (int s = 0; s < 256; ++s)
      for (int d = 0; d < 256; ++d) {
        const int want = std::min(255, s * (a + 1) / 256 + d * (256 - a) / 256);
        wrongBlend += t->m_AlphaBlendTable[a][s][d] != want;
      }
  EXPECT_EQ(wrongMul, 0);
  EXPECT_EQ(wrongBlend, 0);
}
