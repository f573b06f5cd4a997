// Any bytes as a picture file: decoded into a frame image twice (the second
// time over the first picture, which reuses or replaces it), and copied as a
// plain bitmap into a small picture. Nothing may be read or written outside
// the file and the pictures, and the image must stay consistent.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "graphics/image/bitmap_loaders.h"
#include "graphics/image/frame_image.h"
#include "graphics/image/image_file.h"

namespace {

// Big claims decode correctly too, but slowly; the fuzzer spends its time on
// the small ones.
constexpr uint64_t kMaxFuzzBytes = uint64_t{4} << 20;

bool Small(const uint8_t* data, size_t size) {
  ImageHeader h;
  if (!ReadImageHeader(data, size, &h)) return true;
  const uint64_t frames = h.nFormat >= 1 && h.nFormat <= 3 ? h.nFrames : 1;
  return frames * uint64_t(h.nWidth) * uint64_t(h.nHeight) * 4 <= kMaxFuzzBytes;
}

void Check(const CFrameImage& image) {
  const CBuffer& b = image.m_Buffer;
  if (b.m_pBits) {
    // Touch the last pixel: the buffer holds what it says.
    volatile uint8_t last = b.Pixel(b.Width() - 1, b.Height() - 1)[3];
    (void)last;
  }
  for (int i = 0; i <= image.m_nFrames; ++i) {
    if (const FrameRect* r = image.GetRect(i)) {
      if (image.m_nKind != 2 || size_t(i) >= image.m_Rects.size()) std::abort();
      volatile int32_t w = r->w;
      (void)w;
    }
  }
  for (int s = 0; s <= image.m_nSeqCount; ++s)
    if (image.GetRecordData(s) < 0) std::abort();
  for (const AbmPicture& p : image.m_Frames)
    if (p.m_nW > 0 && p.m_nH > 0) {
      volatile uint8_t last = p.m_pPixels[size_t(p.m_nW) * p.m_nH * 4 - 1];
      (void)last;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (!Small(data, size)) return 0;
  const std::vector<uint8_t> file(data, data + size);
  CFrameImage image;
  const int first = DecodeFrameImage(&image, file);
  Check(image);
  if (DecodeFrameImage(&image, file) != first) std::abort();
  Check(image);

  CBuffer picture;
  if (picture.Create(CBuffer::kModeHeap, 64, 48) != CBuffer::kCreateOk) std::abort();
  DecodeBitmapFile(file.data(), file.size(), &picture);
  picture.Destroy();
  return 0;
}
