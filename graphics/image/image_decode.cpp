/*
 * Decodes one picture file into a DecodedPicture. DecodePicture first settles everything the file
 * and options allow: header, mask and animation rules, the output format, and a byte count capped
 * by kMaxPictureBytes. It then either reuses the old sprite's pixels, when format, size and byte
 * count match and the format is not animated, or allocates zeroed ones. Palette, alpha, sequence
 * table and layers follow as the format needs, and the pixels are decoded last. An early failure
 * return leaves whatever was already allocated in `out` for the destructor to free.
 */
#include "graphics/image/image_decode.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "graphics/image/abm_decode.h"
#include "graphics/image/image_file.h"
#include "graphics/image/image_limits.h"
#include "graphics/picture/scale_kernels.h"

namespace {

// The size every mask is delivered at; 8-bit masks of another size are scaled onto it.
constexpr int kMaskWidth = 1024;
constexpr int kMaskHeight = 600;

void* Zeroed(size_t bytes) {
  errno = 0;
  // A zero-byte request still gets a real block, so null only ever means the allocation failed. An
  // empty sequence table therefore copies without a kNoMemory result.
  return std::calloc(std::max<size_t>(bytes, 1), 1);
}

// Rows of a plain bitmap: bottom-up ones padded to 4 bytes and stored last
// row first, top-down ones unpadded.
struct PlainRows {
  const uint8_t* data;
  size_t rowBytes;
  size_t stride;
  int rows;
  bool bottomUp;
  // For bottom-up rows, y 0 maps to the last stored row: with 600 rows, y 0 reads stored row 599.
  const uint8_t* Row(int y) const { return data + size_t(bottomUp ? rows - 1 - y : y) * stride; }
};

bool PlainRowsOf(const uint8_t* file, size_t size, const ImageHeader& h, int bytesPerPixel, PlainRows* out) {
  const size_t rowBytes = size_t(h.nWidth) * bytesPerPixel;
  // Width 5 at 3 bytes gives rowBytes 15 and a bottom-up stride of 16.
  const size_t stride = h.bBottomUp ? (rowBytes + 3) & ~size_t{3} : rowBytes;
  // The test is written as a division so that stride times height cannot overflow. The first row
  // plus nHeight - 1 further strides must fit after the offset.
  if (h.nOffBits > size || size - h.nOffBits < rowBytes ||
      (size - h.nOffBits - rowBytes) / stride < size_t(h.nHeight - 1))
    return false;
  *out = PlainRows{file + h.nOffBits, rowBytes, stride, h.nHeight, h.bBottomUp};
  return true;
}

// Nearest neighbour onto 1024 x 600 from the bottom-up rows of the file.
void ScaleMask(const PlainRows& src, int w, uint8_t* out) {
  // Output rows are kMaskWidth bytes apart; source rows use the file's stride.
  ScaleChannelFlip(src.data, w, src.rows, static_cast<int>(src.stride), out, kMaskWidth, kMaskHeight, kMaskWidth);
}

uint8_t* CopyOf(const uint8_t* data, size_t size) {
  auto* p = static_cast<uint8_t*>(Zeroed(size));
  if (p && size) std::memcpy(p, data, size);
  return p;
}

}  // namespace

DecodedPicture::~DecodedPicture() {
  // Reused pixels still belong to the old sprite and are not freed here.
  if (!reused) std::free(pixels);
  std::free(alpha);
  std::free(palette);
  std::free(seqTable);
  std::free(layers);
  if (pictures)
    for (int i = 0; i < frames + seqCount - 1; ++i) std::free(pictures[i].m_pPixels);
  std::free(pictures);
}

DecodeResult DecodePicture(const uint8_t* file, size_t size, const DecodeOptions& options, const CSpriteHead& old,
                           DecodedPicture* out) {
  using R = DecodeResult;
  ImageHeader h;
  if (!ReadImageHeader(file, size, &h)) return R::kDamaged;
  const int8_t fileFormat = h.nFormat;
  // Only an 8-bit mask file takes the row path; masks of other depths take the size check below.
  const bool maskRows = options.mask && fileFormat == 8;
  // A mask of another depth is used as it stands only at the mask's size.
  if (options.mask && !maskRows && (h.nWidth != kMaskWidth || h.nHeight != kMaskHeight)) return R::kDamaged;
  if (options.stillOnly && IsAnimatedFormat(fileFormat)) return R::kDamaged;

  // An 8-bit file becomes 24-bit output when trueColour is set, except for a mask.
  const int8_t format = fileFormat == 8 && options.trueColour && !options.mask ? 24 : fileFormat;
  const int w = maskRows ? kMaskWidth : h.nWidth;
  const int ht = maskRows ? kMaskHeight : h.nHeight;
  const size_t pixels = size_t(w) * ht;
  size_t bytes;
  switch (format) {
    case -8:
    case 8: bytes = pixels; break;
    case 2:
    case 24:
    case 32: bytes = pixels * 4; break;
    case 1:
    case 3: bytes = pixels * 4 * h.nFrames; break;
    // Unknown formats are budgeted at the file's own size.
    default: bytes = size;
  }
  // Checked before any allocation, so an oversized header fails as damaged and not as out of
  // memory.
  if (bytes > kMaxPictureBytes) return R::kDamaged;

  const bool coded = format == -8 || format == 32;
  if (coded && h.nOffBits > size) return R::kDamaged;
  const uint8_t* code = file + (coded ? h.nOffBits : 0);
  const size_t codeLen = coded ? size - h.nOffBits : 0;
  // Frames may share their code, so each alone must fit what the file can say.
  if ((coded && !CodeCanFill(pixels, codeLen)) || ((format == 1 || format == 3) && !CodeCanFill(pixels, size)))
    return R::kDamaged;
  PlainRows rows{};
  const bool plain = fileFormat == 8 || fileFormat == 24;
  // Plain rows are bounds-checked for every plain file except a top-down mask, whose rows are
  // never read.
  if (plain && !(maskRows && !h.bBottomUp) && !PlainRowsOf(file, size, h, fileFormat / 8, &rows)) return R::kDamaged;

  out->format = format;
  out->w = w;
  out->h = ht;
  out->pixelBytes = bytes;
  // Only a still picture of identical format, size and byte count reuses the old pixels.
  out->reused = old.m_pPixels && old.m_nFormat == format && old.m_nWidth == w && old.m_nHeight == ht &&
                old.m_nPixelBytes == bytes && !IsAnimatedFormat(format);
  if (out->reused) {
    // Written into only when the code is known to be whole.
    if (format == -8 && DecodeIndexRle(code, codeLen, nullptr, nullptr, pixels) < 0) return R::kDamaged;
    if (format == 32 && DecodeChannelRle(code, codeLen, nullptr, pixels) < 0) return R::kDamaged;
    out->pixels = old.m_pPixels;
  } else if (!(out->pixels = static_cast<uint8_t*>(Zeroed(bytes)))) {
    return R::kNoMemory;
  }
  if (format == -8 || format == 8) {
    out->hasColours = true;
    ReadColourTable(file, size, out->colours);
    // A new palette is allocated only when the old sprite has none; otherwise out->palette stays
    // null.
    if (!old.m_pPalette && !(out->palette = static_cast<RGBQUAD*>(Zeroed(256 * sizeof(RGBQUAD)))))
      return R::kNoMemory;
    // One alpha byte per pixel; it stays zero for an 8-bit plain file.
    if (!(out->alpha = static_cast<uint8_t*>(Zeroed(pixels)))) return R::kNoMemory;
  }

  uint8_t* px = out->pixels;
  switch (format) {
    case -8:
      if (DecodeIndexRle(code, codeLen, px, out->alpha, pixels) < 0) return R::kDamaged;
      break;
    case 8:
      if (maskRows) {
        // Cleared first so that a top-down mask yields an all-zero mask and a scaled mask starts
        // from zero.
        std::memset(px, 0, bytes);
        if (!h.bBottomUp) break;  // a top-down mask is not read
        if (h.nWidth != kMaskWidth || h.nHeight != kMaskHeight) {
          ScaleMask(rows, h.nWidth, px);
          break;
        }
      }
      for (int y = 0; y < ht; ++y) std::memcpy(px + size_t(y) * w, rows.Row(y), size_t(w));
      break;
    case 24: {
      RGBQUAD colours[256];
      // Only an 8-bit file promoted to 24-bit output needs its colour table.
      if (fileFormat == 8) ReadColourTable(file, size, colours);
      for (int y = 0; y < ht; ++y) {
        const uint8_t* s = rows.Row(y);
        uint8_t* d = px + size_t(y) * w * 4;
        if (fileFormat == 24) {
          BgrToBgra(s, size_t(w), d);
          continue;
        }
        for (int x = 0; x < w; ++x, d += 4) {
          const RGBQUAD& c = colours[s[x]];
          // Promoted pixels are fully opaque.
          d[0] = c.rgbBlue, d[1] = c.rgbGreen, d[2] = c.rgbRed, d[3] = 0xFF;
        }
      }
      break;
    }
    case 32:
      if (DecodeChannelRle(code, codeLen, px, pixels) < 0) return R::kDamaged;
      break;
    case 1:
    case 3:
    case 2: {
      // Copied out of the file, so the table stays valid after the file's bytes are gone.
      if (!(out->seqTable = CopyOf(file + h.nSeqTableOffset, h.nSeqTableSize))) return R::kNoMemory;
      out->seqTableSize = h.nSeqTableSize;
      if (format != 2) {
        if (!DecodeAbmFrames(file, size, h, px)) return R::kDamaged;
        out->frames = h.nFrames;
        out->seqCount = h.nSeqCount;
        break;
      }
      // A layered file needs at least one layer and at least as many frames as layers.
      if (h.nSeqCount < 1 || h.nFrames < h.nSeqCount) return R::kDamaged;
      // The frame pictures followed by one rest picture for each layer from 1 up: 5 frames and 3
      // layers give 7.
      const size_t count = size_t(h.nFrames) + h.nSeqCount - 1;
      if (!(out->pictures = static_cast<AbmPicture*>(Zeroed(count * sizeof(AbmPicture)))) ||
          !(out->layers = static_cast<AbmLayerState*>(Zeroed(h.nSeqCount * sizeof(AbmLayerState)))))
        return R::kNoMemory;
      if (!DecodeAbmLayered(file, size, h, out->pictures, out->layers)) return R::kDamaged;
      out->frames = h.nFrames;
      out->seqCount = h.nSeqCount;
      break;
    }
    default:
      // Reused pixels still hold the old picture, so they are cleared to match a fresh zeroed
      // block.
      if (out->reused) std::memset(px, 0, bytes);  // nothing decoded
  }
  return R::kOk;
}
