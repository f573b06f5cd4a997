/*
 * Builds g_apAlphaTable into rows of 0xEE, with row 7 left null, and checks each entry against a *
 * b / 255 truncated; for example, 254 * 254 / 255 = 253 and 17 * 15 / 255 = 1.
 */
#include "graphics/picture/alpha_table.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

TEST(AlphaTableTest, RowTimesEntryOver255Truncated) {
  std::vector<uint8_t> rows(256 * 256, 0xEE);
  for (int a = 0; a < 256; ++a) g_apAlphaTable[a] = a == 7 ? nullptr : &rows[a * 256];
  BuildAlphaTable();  // a row not allocated is skipped
  struct Case {
    int a, b, v;
  };
  constexpr Case kCases[] = {{0, 255, 0}, {255, 0, 0}, {255, 200, 200}, {255, 255, 255}, {128, 255, 128},
                             {128, 1, 0}, {254, 254, 253}, {100, 51, 20}, {1, 255, 1}, {17, 15, 1}};
  for (const Case& c : kCases) EXPECT_EQ(g_apAlphaTable[c.a][c.b], c.v) << c.a << "," << c.b;
  for (int b = 0; b < 256; ++b) {
    EXPECT_EQ(g_apAlphaTable[255][b], b);
    EXPECT_EQ(g_apAlphaTable[0][b], 0);
    EXPECT_EQ(rows[7 * 256 + b], 0xEE);
  }
  // Clears every row pointer, so the global keeps no pointers into the local vector after it is
  // freed.
  for (uint8_t*& row : g_apAlphaTable) row = nullptr;
}
