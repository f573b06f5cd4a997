/*
 * Turns a BGRA picture into an exact 8-bit one: a first pass decides whether every counted pixel
 * is grey, a second fills the index, alpha and palette planes.
 */
#include "tools/imgpack/palette.h"

#include <unordered_map>

namespace imgpack {

bool ToIndexed(const imgw::Picture& picture, bool keepAlpha, imgw::Indexed* out, std::string* error) {
  const size_t pixels = size_t(picture.w) * size_t(picture.h);
  auto counts = [&](size_t p) { return !keepAlpha || picture.bgra[p * 4 + 3] != 0; };
  bool grey = true;
  for (size_t p = 0; p < pixels && grey; ++p) {
    const uint8_t* px = &picture.bgra[p * 4];
    grey = !counts(p) || (px[0] == px[1] && px[1] == px[2]);
  }
  out->w = picture.w;
  out->h = picture.h;
  out->index.assign(pixels, 0);
  out->alpha.assign(pixels, 255);
  out->palette = {};
  std::unordered_map<uint32_t, uint8_t> indexOf;
  for (size_t p = 0; p < pixels; ++p) {
    const uint8_t* px = &picture.bgra[p * 4];
    if (keepAlpha) out->alpha[p] = px[3];
    // Pixels left out by `counts` keep index 0, with the alpha they were given just above.
    if (!counts(p)) continue;
    if (grey) {
      out->index[p] = px[0];
      continue;
    }
    const uint32_t colour = uint32_t(px[0]) | uint32_t(px[1]) << 8 | uint32_t(px[2]) << 16;
    // The new colour's index is the map's size before it is added: the first colour gets 0, the
    // second 1, and a 257th colour is refused here.
    auto [it, added] = indexOf.emplace(colour, uint8_t(indexOf.size()));
    if (added && indexOf.size() > 256) {
      *error = "more than 256 colours: an 8-bit picture cannot hold it unchanged";
      return false;
    }
    out->index[p] = it->second;
    if (added) out->palette[it->second] = {px[0], px[1], px[2], 0};
  }
  if (grey)
    for (int i = 0; i < 256; ++i) out->palette[size_t(i)] = {uint8_t(i), uint8_t(i), uint8_t(i), 0};
  return true;
}

}  // namespace imgpack
