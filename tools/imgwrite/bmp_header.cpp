/*
 * Builds the little-endian numbers and the 54-byte BMP header pair every imgw writer starts from,
 * and checks that pictures' buffers match their sizes.
 */
#include "tools/imgwrite/bmp_header.h"

namespace imgw {

void Put16(Bytes* out, uint16_t v) {
  out->push_back(uint8_t(v));
  out->push_back(uint8_t(v >> 8));
}

void Put32(Bytes* out, uint32_t v) {
  Put16(out, uint16_t(v));
  Put16(out, uint16_t(v >> 16));
}

void Set32(Bytes* out, size_t at, uint32_t v) {
  // Overwrites bytes already there, so `at + 4` must not pass the end.
  for (int i = 0; i < 4; ++i) (*out)[at + size_t(i)] = uint8_t(v >> (8 * i));
}

void PutHeaders(Bytes* out, int32_t width, int32_t height, int8_t format) {
  out->push_back('B');
  out->push_back('M');
  Put32(out, 0);  // file size
  Put32(out, 0);  // reserved
  Put32(out, 0);  // offset of the pixels
  Put32(out, 40);
  Put32(out, uint32_t(width));
  Put32(out, uint32_t(height));
  Put16(out, 1);  // planes
  // The format goes in as a 16-bit two's complement number: -8 becomes 0xFFF8.
  Put16(out, uint16_t(int16_t(format)));
  for (int i = 0; i < 6; ++i) Put32(out, 0);  // compression .. colours important
}

void FinishHeaders(Bytes* out, uint32_t offBits) {
  Set32(out, 2, uint32_t(out->size()));
  Set32(out, 10, offBits);
  // Offsets 2, 10 and 34 are bfSize, bfOffBits and biSizeImage; offBits must not exceed the size
  // written.
  Set32(out, 34, uint32_t(out->size() - offBits));  // biSizeImage
}

void PutPalette(Bytes* out, const std::array<PaletteEntry, 256>& palette) {
  for (const PaletteEntry& e : palette) {
    out->push_back(e.b);
    out->push_back(e.g);
    out->push_back(e.r);
    out->push_back(e.reserved);
  }
}

bool IsValid(const Picture& picture) {
  if (picture.w < 0 || picture.h < 0) return false;
  // A 0 x 0 picture with no bytes passes.
  return picture.bgra.size() == size_t(picture.w) * size_t(picture.h) * 4;
}

bool IsValid(const Indexed& picture) {
  if (picture.w < 0 || picture.h < 0) return false;
  const size_t pixels = size_t(picture.w) * size_t(picture.h);
  return picture.index.size() == pixels && picture.alpha.size() == pixels;
}

}  // namespace imgw
