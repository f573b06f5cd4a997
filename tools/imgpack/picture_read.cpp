/*
 * Reads a PNG, PPM or PAM file into a top-down BGRA Picture. ReadPicture loads the file whole and
 * picks the reader by its first bytes; PNGs go through libpng's simplified API, while the Netpbm
 * forms have their header parsed into a Netpbm record, checked, and their samples spread out to
 * four bytes a pixel.
 */
#include "tools/imgpack/picture_read.h"

#include <png.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>

namespace imgpack {
namespace {

constexpr int kMaxSide = 32767;  // the engine's limit on both sides

bool ReadPng(const imgw::Bytes& file, imgw::Picture* out, std::string* error) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, file.data(), file.size())) {
    *error = image.message;
    return false;
  }
  // begin_read has allocated libpng's state, so it is freed before leaving; a side of 0 or over
  // 32767 is refused.
  if (image.width == 0 || image.height == 0 || image.width > kMaxSide || image.height > kMaxSide) {
    png_image_free(&image);
    *error = "unsupported size";
    return false;
  }
  image.format = PNG_FORMAT_BGRA;  // straight alpha, as the engine's pictures
  out->w = int(image.width);
  out->h = int(image.height);
  out->bgra.assign(PNG_IMAGE_SIZE(image), 0);
  // A row stride of 0 asks for packed top-down rows, which is what PNG_IMAGE_SIZE sized the buffer
  // for.
  if (!png_image_finish_read(&image, nullptr, out->bgra.data(), 0, nullptr)) {
    *error = image.message;
    return false;
  }
  return true;
}

// The header fields of a PPM or PAM, and where its samples start.
struct Netpbm {
  int width = 0, height = 0, depth = 0, maxval = 0;
  size_t data = 0;
};

// PPM: "P6", width, height, maxval separated by blanks or comments, then one
// blank.
bool ParsePpmHeader(const imgw::Bytes& file, Netpbm* h) {
  size_t i = 2;
  int* fields[] = {&h->width, &h->height, &h->maxval};
  for (int* field : fields) {
    while (i < file.size() && (std::isspace(file[i]) || file[i] == '#')) {
      if (file[i] == '#')
        while (i < file.size() && file[i] != '\n') ++i;
      else
        ++i;
    }
    if (i >= file.size() || !std::isdigit(file[i])) return false;
    int v = 0;
    while (i < file.size() && std::isdigit(file[i])) v = std::min(v * 10 + (file[i++] - '0'), 65536);
    *field = v;
  }
  if (i >= file.size() || !std::isspace(file[i])) return false;
  h->depth = 3;
  // Exactly one blank follows maxval: for "P6\n2 1\n255\n" the samples start at byte 11.
  h->data = i + 1;
  return true;
}

// PAM: "P7", then lines "KEY value" up to "ENDHDR".
bool ParsePamHeader(const imgw::Bytes& file, Netpbm* h) {
  size_t i = 3;
  while (i < file.size()) {
    size_t end = i;
    while (end < file.size() && file[end] != '\n') ++end;
    if (end == file.size()) return false;
    std::istringstream line(std::string(file.begin() + ptrdiff_t(i), file.begin() + ptrdiff_t(end)));
    i = end + 1;
    std::string key;
    line >> key;
    if (key == "ENDHDR") {
      h->data = i;
      return true;
    }
    long v = 0;
    // Values are clamped just past each allowed range so ReadNetpbm refuses them; other keys such
    // as TUPLTYPE are ignored, and a missing key leaves 0, which is refused too.
    if (key == "WIDTH" && line >> v) h->width = int(std::min<long>(v, kMaxSide + 1));
    if (key == "HEIGHT" && line >> v) h->height = int(std::min<long>(v, kMaxSide + 1));
    if (key == "DEPTH" && line >> v) h->depth = int(std::min<long>(v, 5));
    if (key == "MAXVAL" && line >> v) h->maxval = int(std::min<long>(v, 65536));
  }
  return false;
}

bool ReadNetpbm(const imgw::Bytes& file, bool pam, imgw::Picture* out, std::string* error) {
  Netpbm h;
  if (!(pam ? ParsePamHeader(file, &h) : ParsePpmHeader(file, &h))) {
    *error = "damaged header";
    return false;
  }
  if (h.width <= 0 || h.height <= 0 || h.width > kMaxSide || h.height > kMaxSide || h.depth < 1 || h.depth > 4) {
    *error = "unsupported size or depth";
    return false;
  }
  if (h.maxval != 255) {
    *error = "only 8 bits a sample (MAXVAL 255) are read";
    return false;
  }
  const size_t pixels = size_t(h.width) * size_t(h.height);
  // h.data never passes the file's end, so the difference cannot wrap; bytes after the pixels are
  // ignored.
  if (file.size() - h.data < pixels * size_t(h.depth)) {
    *error = "the file ends inside its pixels";
    return false;
  }
  out->w = h.width;
  out->h = h.height;
  out->bgra.resize(pixels * 4);
  const uint8_t* s = &file[h.data];
  for (size_t p = 0; p < pixels; ++p, s += h.depth) {
    uint8_t* d = &out->bgra[p * 4];
    const bool grey = h.depth <= 2;
    // Grey depths copy the one level into B, G and R; RGB samples are reversed into B, G, R. Alpha
    // is the second sample at depth 2, the fourth at depth 4, else 255.
    d[0] = grey ? s[0] : s[2];
    d[1] = grey ? s[0] : s[1];
    d[2] = s[0];
    d[3] = h.depth == 2 ? s[1] : h.depth == 4 ? s[3] : 255;
  }
  return true;
}

}  // namespace

bool ReadPicture(const std::string& path, imgw::Picture* out, std::string* error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    *error = "cannot open it";
    return false;
  }
  const imgw::Bytes file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) {
    *error = "cannot read it";
    return false;
  }
  static const uint8_t kPng[] = {0x89, 'P', 'N', 'G'};
  if (file.size() >= 4 && std::memcmp(file.data(), kPng, 4) == 0) return ReadPng(file, out, error);
  if (file.size() >= 3 && file[0] == 'P' && file[1] == '6' && std::isspace(file[2])) return ReadNetpbm(file, false, out, error);
  // P7 must be followed by a newline, since ParsePamHeader starts its first line at byte 3.
  if (file.size() >= 3 && file[0] == 'P' && file[1] == '7' && file[2] == '\n') return ReadNetpbm(file, true, out, error);
  *error = "not a PNG, PPM (P6) or PAM (P7) picture";
  return false;
}

}  // namespace imgpack
