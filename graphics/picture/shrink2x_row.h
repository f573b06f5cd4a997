// One row of the 2 x 2 box reduction, with the widest vectors the processor
// has: n destination pixels, each the per-channel sum of two adjacent
// pixels of the top row and the two below them shifted right by 2. Only B,
// G, R are written; each destination alpha stays.
#pragma once
#include <cstdint>

void Shrink2xRow(uint8_t* out, const uint8_t* top, const uint8_t* bottom, int n);
