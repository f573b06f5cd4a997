// What a picture file of a given size can describe, checked before pixels are
// allocated: a damaged header must not ask for gigabytes that its data could
// never fill.
#pragma once
#include <cstddef>
#include <cstdint>

// Both run-length codes give at most 255 pixels for each two bytes of code.
inline bool CodeCanFill(uint64_t pixels, size_t codeBytes) {
  return pixels <= (uint64_t(codeBytes) + 1) / 2 * 255;
}
