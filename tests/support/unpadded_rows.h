// The engine's own top-down bitmaps store their rows one after another,
// without the 4-byte padding of standard bitmaps (which our writer gives):
// such a file made from a standard one, for the loaders that read that form.
#pragma once
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "tools/imgwrite/image_writer.h"

inline imgw::Bytes WithoutRowPadding(const imgw::Bytes& file) {
  auto get = [&](size_t at) {
    uint32_t v;
    std::memcpy(&v, file.data() + at, 4);
    return v;
  };
  auto set = [](imgw::Bytes* out, size_t at, uint32_t v) { std::memcpy(out->data() + at, &v, 4); };
  const uint32_t offBits = get(10), width = get(18);
  const uint32_t height = uint32_t(std::abs(int32_t(get(22))));
  const uint16_t bits = uint16_t(file[28] | file[29] << 8);
  const size_t rowBytes = size_t(bits / 8) * width, stride = (rowBytes + 3) & ~size_t{3};
  imgw::Bytes out(file.begin(), file.begin() + offBits);
  for (uint32_t y = 0; y < height; ++y) {
    const auto row = file.begin() + ptrdiff_t(offBits + y * stride);
    out.insert(out.end(), row, row + ptrdiff_t(rowBytes));
  }
  set(&out, 2, uint32_t(out.size()));
  set(&out, 34, uint32_t(out.size() - offBits));
  return out;
}
