// DecodeRleBitmap: the run-length picture files held in memory (particles,
// the filter picture, the screens' parts) into a 32-bit picture.
#include "graphics/image/image_file.h"
#include "graphics/image/image_load.h"

int DecodeRleBitmap(const uint8_t* file, size_t size, CBuffer* picture) {
  ImageHeader h;
  if (!file || !picture || picture->IsEmpty() || picture->m_nBytesPerPixel != 4 || !ReadImageHeader(file, size, &h))
    return 1;
  if (h.nFormat != -8 && h.nFormat != 32) return 1;
  const size_t pixels = size_t(h.nWidth) * h.nHeight;
  // The pixels run on from the first byte, so the picture's block must hold them all.
  if (size_t(picture->m_nStride) * picture->Height() < pixels * 4 || h.nOffBits > size) return 1;
  const uint8_t* code = file + h.nOffBits;
  const size_t codeLen = size - h.nOffBits;
  if (h.nFormat == -8) {
    RGBQUAD colours[256];
    ReadColourTable(file, size, colours);
    if (DecodeIndexRle(code, codeLen, nullptr, nullptr, pixels) >= 0)
      DecodeIndexRle(code, codeLen, picture->m_pBits, nullptr, pixels, colours);
  } else if (DecodeChannelRle(code, codeLen, nullptr, pixels) >= 0) {
    DecodeChannelRle(code, codeLen, picture->m_pBits, pixels);
  }
  return 1;
}
