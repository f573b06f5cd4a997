// The block dissolve: 4 x 4 blocks change over in a fixed order of 16 stages.
#include <algorithm>
#include <cstring>

#include "graphics/effects/wipe_kernels.h"
#include "graphics/effects/wipe_rows.h"

namespace {

constexpr int kBlock = 4;
constexpr int kStages = 16;

// One string a stage, one digit a block by (x mod 4) * 4 + (y mod 4): F takes
// the block from the second picture.
constexpr const char* kPattern[kStages] = {
    "FFFFFFFFFFFFFFFF", "FFFF0FFFFFFFFFFF", "FFFF0FFFFFFFFF0F", "FFFF0F0FFFFFFF0F",
    "FFFF0F0FFFFF0F0F", "FFFF0F0FF0FF0F0F", "FFF00F0FF0FF0F0F", "F0F00FFFF0F00F0F",
    "F0F00F0F00F00F0F", "F0000F0F00F00F0F", "00000F0F00F00F0F", "00000F0F00000F0F",
    "00000F0F0000000F", "00000F000000000F", "00000F0000000000", "0000000000000000",
};

}  // namespace

void BlockDissolve(CBuffer* destination, const CBuffer* first, const CBuffer* second, float t) {
  const WipeExtent e = SharedExtent(destination, first, second);
  if (e.h == 0) return;
  const int stage = std::min(static_cast<int>(16.0f * std::clamp(t, 0.0f, 1.0f)), kStages - 1);
  const char* pattern = kPattern[stage];
  constexpr size_t kBlockBytes = kBlock * 4;
  const int whole = e.w / kBlock * kBlock;
  for (int y = 0; y < e.h; ++y) {
    const int row = (y / kBlock) % kBlock;
    const uint8_t* from[kBlock];
    for (int i = 0; i < kBlock; ++i) from[i] = (pattern[kBlock * i + row] != '0' ? second : first)->Pixel(0, y);
    uint8_t* d = destination->Pixel(0, y);
    for (int x = 0; x < whole; x += kBlock) {
      const size_t at = static_cast<size_t>(x) * 4;
      std::memcpy(d + at, from[(x / kBlock) % kBlock] + at, kBlockBytes);
    }
    // The block cut by the right edge.
    if (whole < e.w) {
      const size_t at = static_cast<size_t>(whole) * 4;
      std::memcpy(d + at, from[(whole / kBlock) % kBlock] + at, static_cast<size_t>(e.w - whole) * 4);
    }
  }
}
