// The picture decoders on arbitrary bytes: both run-length codes (checking
// and decoding must agree), the headers, the animated kinds, DecodeRleBitmap
// and the loader's whole decoding step with each of its options.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "graphics/image/abm_decode.h"
#include "graphics/picture/buffer.h"
#include "graphics/image/image_decode.h"
#include "graphics/image/image_file.h"
#include "graphics/image/image_load.h"

namespace {

// Pictures larger than this are left to the decoders' own limits; here they
// would only slow the search down.
constexpr size_t kMaxFuzzBytes = 16 << 20;

void Codes(const uint8_t* data, size_t size) {
  const size_t pixels = size ? size_t(data[0]) * 5 : 0;
  std::vector<uint8_t> out(pixels * 4 + 1), alpha(pixels + 1);
  const int64_t checked = DecodeChannelRle(data, size, nullptr, pixels);
  if (DecodeChannelRle(data, size, out.data(), pixels) != checked) std::abort();
  if (checked > int64_t(size)) std::abort();
  const int64_t indexChecked = DecodeIndexRle(data, size, nullptr, nullptr, pixels);
  if (DecodeIndexRle(data, size, out.data(), alpha.data(), pixels) != indexChecked) std::abort();
  RGBQUAD palette[256] = {};
  if (DecodeIndexRle(data, size, out.data(), nullptr, pixels, palette) != indexChecked) std::abort();
}

void Animated(const uint8_t* data, size_t size, const ImageHeader& h) {
  const size_t frameBytes = size_t(h.nWidth) * h.nHeight * 4;
  if ((h.nFormat == 1 || h.nFormat == 3) && frameBytes * h.nFrames <= kMaxFuzzBytes) {
    std::vector<uint8_t> out(frameBytes * h.nFrames);
    DecodeAbmFrames(data, size, h, out.data());
  }
  if (h.nFormat == 2 && h.nSeqCount > 0) {
    std::vector<AbmPicture> pictures(size_t(h.nFrames) + h.nSeqCount - 1);
    std::vector<AbmLayerState> layers(h.nSeqCount);
    if (DecodeAbmLayered(data, size, h, pictures.data(), layers.data())) {
      for (AbmPicture& p : pictures) std::free(p.m_pPixels);
    } else {
      for (const AbmPicture& p : pictures)
        if (p.m_pPixels) std::abort();  // a failure leaves nothing allocated
    }
  }
}

void Loader(const uint8_t* data, size_t size, const ImageHeader& h) {
  const size_t frames = h.nFormat >= 1 && h.nFormat <= 3 ? h.nFrames : 1;
  if (size_t(h.nWidth) * h.nHeight * 4 * frames > kMaxFuzzBytes) return;
  for (int variant = 0; variant < 4; ++variant) {
    DecodeOptions options;
    options.mask = variant == 1;
    options.trueColour = variant == 2;
    options.stillOnly = variant == 3;
    CSprite old{};
    DecodedPicture fresh;
    const DecodeResult r = DecodePicture(data, size, options, old, &fresh);
    if (r != DecodeResult::kOk || fresh.reused) continue;
    // Once more into the block just made, as a same-sized reload would.
    old.m_pPixels = fresh.pixels;
    old.m_nPixelBytes = fresh.pixelBytes;
    old.m_nFormat = fresh.format;
    old.m_nWidth = int16_t(fresh.w);
    old.m_nHeight = int16_t(fresh.h);
    DecodedPicture again;
    DecodePicture(data, size, options, old, &again);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Codes(data, size);
  ImageHeader h{};
  if (!ReadImageHeader(data, size, &h)) return 0;
  if (h.nOffBits <= size && size_t(h.nWidth) * h.nHeight * 4 <= kMaxFuzzBytes) {
    CBuffer picture;
    if (picture.Create(CBuffer::kModeHeap, h.nWidth, h.nHeight) == CBuffer::kCreateOk)
      DecodeRleBitmap(data, size, &picture);
    picture.Destroy();
  }
  Animated(data, size, h);
  Loader(data, size, h);
  return 0;
}
