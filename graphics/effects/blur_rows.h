// The rows of the horizontal blur, on the widest vectors the processor has.
#pragma once
#include <cstdint>
#include <vector>

// A blur of radius r over rows of w pixels, with the room its rows work in.
struct BlurWindow {
  BlurWindow(int w, int r);
  int w, r;
  std::vector<float> inverse;      // 1 / n for each pixel count n of a window
  std::vector<float> laneInverse;  // per byte lane: 1 / its pixel's count
  std::vector<int32_t> prefix;     // per byte lane: the sum of the row before it
};

// Pixel x of `d` becomes the truncated mean of the pixels of `s` within r of
// it that lie in the row: B, G, R, and alpha 0.
void BlurRow(uint8_t* d, const uint8_t* s, BlurWindow& window);
