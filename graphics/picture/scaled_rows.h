// The rows of the nearest-neighbour scaler, on the widest vectors the
// processor has: the column steps are worked out once per picture, then
// every row takes its pixels by them.
#pragma once
#include <cstdint>
#include <vector>

struct ScaleSteps {
  std::vector<int32_t> columns;  // the source column of each destination pixel
  int sourceWidth = 0;
  bool identity = false;  // the columns run on one by one
  // Per block of eight pixels: the first of the sixteen source pixels that
  // hold the block's, or -1 where they lie further apart; and each pixel's
  // offset from it.
  std::vector<int32_t> windows;
  std::vector<int32_t> offsets;
};

// `columns` lie inside 0..sourceWidth - 1.
ScaleSteps MakeScaleSteps(std::vector<int32_t> columns, int sourceWidth);
// Destination pixel i gets B, G, R of sourceRow's pixel columns[i] over its
// own alpha, copied or (blend) blended by the source's alpha.
void ScaleRow(uint8_t* d, const uint8_t* sourceRow, const ScaleSteps& steps, bool blend);
