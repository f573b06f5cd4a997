// The pieces every writer of the family shares: little-endian numbers, the
// two BMP headers, the checks on the pictures handed in.
#pragma once
#include <cstddef>
#include <cstdint>

#include "tools/imgwrite/image_writer.h"

namespace imgw {

constexpr size_t kHeadersSize = 54;  // BITMAPFILEHEADER + BITMAPINFOHEADER
constexpr size_t kPaletteSize = 256 * 4;

void Put16(Bytes* out, uint16_t v);
void Put32(Bytes* out, uint32_t v);
void Set32(Bytes* out, size_t at, uint32_t v);

// The 54 bytes of headers for a picture; the file size and the offset of the
// pixels are filled in by FinishHeaders once the file is complete.
void PutHeaders(Bytes* out, int32_t width, int32_t height, int8_t format);
void FinishHeaders(Bytes* out, uint32_t offBits);

void PutPalette(Bytes* out, const std::array<PaletteEntry, 256>& palette);

bool IsValid(const Picture& picture);
bool IsValid(const Indexed& picture);

}  // namespace imgw
