/*
 * Reads a run-length picture's header, runs the matching decoder once without output to check that
 * the encoded data covers every pixel, and only then allocates a heap picture of the header's size
 * and decodes into it.
 */
#include "graphics/image/rle_picture.h"

#include <utility>

#include "graphics/image/image_file.h"
#include "graphics/image/image_load.h"

namespace {

bool CodeIsWhole(const uint8_t* file, size_t size, const ImageHeader& h) {
  if (h.nOffBits > size) return false;
  const size_t pixels = size_t(h.nWidth) * size_t(h.nHeight);
  // Caps the pixel count at a quarter of kMaxPictureBytes before any decoder runs; the product is
  // taken in size_t.
  if (pixels > kMaxPictureBytes / 4) return false;
  const uint8_t* code = file + h.nOffBits;
  const size_t length = size - h.nOffBits;
  // Each decoder runs with no output buffers, and a negative result counts as damaged.
  if (h.nFormat == 32) return DecodeChannelRle(code, length, nullptr, pixels) >= 0;
  if (h.nFormat == -8) return DecodeIndexRle(code, length, nullptr, nullptr, pixels) >= 0;
  // Any other format is damaged.
  return false;
}

}  // namespace

RlePictureResult MakeRlePicture(const uint8_t* file, size_t size, OwnedBuffer* out) {
  ImageHeader header;
  if (!file || !ReadImageHeader(file, size, &header) || !CodeIsWhole(file, size, header))
    return RlePictureResult::kDamaged;
  OwnedBuffer picture(new CBuffer);
  if (picture->Create(CBuffer::kModeHeap, header.nWidth, header.nHeight) != CBuffer::kCreateOk)
    return RlePictureResult::kNoMemory;
  // `out` changes only after the checks and the allocation have passed, so every failure leaves it
  // as it was.
  DecodeRleBitmap(file, size, picture.get());
  *out = std::move(picture);
  return RlePictureResult::kOk;
}
