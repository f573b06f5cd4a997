/*
 * Writes plain 24- and 8-bit BMPs from Picture and Indexed, choosing the row order and, through
 * PutRows, whether rows are padded.
 */
#include "tools/imgwrite/bmp_header.h"

namespace imgw {
namespace {

// Rows of `rowBytes` each from `row(y)`, in the stored order, each padded to
// 4 bytes unless they are top-down rows for the sprite loader.
template <typename RowFn>
void PutRows(Bytes* out, int h, size_t rowBytes, bool bottomUp, TopDownRows rows, RowFn row) {
  const bool padded = bottomUp || rows == TopDownRows::kForScreens;
  // The pad brings a row to a multiple of 4: 5 pixels at 24 bits are 15 bytes plus 1, at 8 bits 5
  // plus 3.
  const size_t padding = padded ? (4 - rowBytes % 4) % 4 : 0;
  for (int i = 0; i < h; ++i) {
    row(bottomUp ? h - 1 - i : i);
    out->insert(out->end(), padding, 0);
  }
}

// A positive height marks bottom-up rows, a negative one top-down.
int32_t StoredHeight(int h, bool bottomUp) { return bottomUp ? h : -h; }

}  // namespace

Bytes WriteBmp24(const Picture& picture, bool bottomUp, TopDownRows rows) {
  if (!IsValid(picture)) return {};
  Bytes out;
  PutHeaders(&out, picture.w, StoredHeight(picture.h, bottomUp), 24);
  const size_t rowBytes = size_t(picture.w) * 3;
  out.reserve(out.size() + (rowBytes + 3) * size_t(picture.h));
  PutRows(&out, picture.h, rowBytes, bottomUp, rows, [&](int y) {
    const uint8_t* px = &picture.bgra[size_t(y) * size_t(picture.w) * 4];
    const size_t at = out.size();
    out.resize(at + rowBytes);
    uint8_t* to = out.data() + at;
    // Alpha is dropped; only B, G, R go out.
    for (int x = 0; x < picture.w; ++x, px += 4, to += 3) to[0] = px[0], to[1] = px[1], to[2] = px[2];
  });
  FinishHeaders(&out, kHeadersSize);
  return out;
}

Bytes WriteBmp8(const Indexed& picture, bool bottomUp, TopDownRows rows) {
  if (!IsValid(picture)) return {};
  Bytes out;
  PutHeaders(&out, picture.w, StoredHeight(picture.h, bottomUp), 8);
  PutPalette(&out, picture.palette);
  PutRows(&out, picture.h, size_t(picture.w), bottomUp, rows, [&](int y) {
    const auto row = picture.index.begin() + ptrdiff_t(size_t(y) * size_t(picture.w));
    // The alpha plane is not written; each row is its w index bytes.
    out.insert(out.end(), row, row + picture.w);
  });
  // The pixels start after the 1024-byte palette, at 1078.
  FinishHeaders(&out, kHeadersSize + kPaletteSize);
  return out;
}

}  // namespace imgw
