// A 1024 x 600 picture whose every pixel names its place (in the 24 bits a
// captured frame keeps), so a frame shows where each of its pixels came from.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>

inline uint32_t PlaceCode(int x, int y) { return static_cast<uint32_t>(y) << 11 | static_cast<uint32_t>(x); }

inline void PaintPlaceCodes(uint8_t* bits) {
  for (int y = 0; y < 600; ++y)
    for (int x = 0; x < 1024; ++x) {
      const uint32_t v = PlaceCode(x, y);
      std::memcpy(bits + (size_t{1024} * y + x) * 4, &v, 4);
    }
}
