#include "graphics/image/frame_image.h"

#include <climits>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "graphics/image/abm_decode.h"
#include "graphics/image/image_file.h"
#include "graphics/image/image_limits.h"

namespace {

// Decoded pixels waiting to replace the image's: w x rows, 4 bytes each.
struct Pixels {
  int w = 0;
  int rows = 0;
  std::vector<uint8_t> bytes;
};

bool Allocate(Pixels* px, int w, uint64_t rows) {
  const uint64_t bytes = uint64_t(w) * rows * 4;
  if (rows > INT_MAX || bytes > kMaxPictureBytes) return false;
  px->w = w;
  px->rows = int(rows);
  px->bytes.assign(size_t(bytes), 0);
  return true;
}

uint64_t PixelCount(const ImageHeader& h) { return uint64_t(h.nWidth) * uint64_t(h.nHeight); }

// Formats -8 and 32: one run-length code from the pixel data on.
bool DecodeCoded(const uint8_t* file, size_t size, const ImageHeader& h, Pixels* px) {
  if (h.nOffBits > size) return false;
  const uint8_t* code = file + h.nOffBits;
  const size_t codeBytes = size - h.nOffBits;
  if (!CodeCanFill(PixelCount(h), codeBytes) || !Allocate(px, h.nWidth, uint64_t(h.nHeight))) return false;
  if (h.nFormat == 32) return DecodeChannelRle(code, codeBytes, px->bytes.data(), PixelCount(h)) >= 0;
  RGBQUAD palette[256];
  ReadColourTable(file, size, palette);
  return DecodeIndexRle(code, codeBytes, px->bytes.data(), nullptr, PixelCount(h), palette) >= 0;
}

// Bottom-up rows are padded to 4 bytes; the program's own top-down files are
// not, and are read that way.
bool DecodeBitmap24(const uint8_t* file, size_t size, const ImageHeader& h, Pixels* px) {
  const uint64_t stride = h.bBottomUp ? (uint64_t(h.nWidth) * 3 + 3) & ~uint64_t{3} : uint64_t(h.nWidth) * 3;
  if (h.nOffBits > size || stride * uint64_t(h.nHeight) > size - h.nOffBits) return false;
  if (!Allocate(px, h.nWidth, uint64_t(h.nHeight))) return false;
  for (int y = 0; y < h.nHeight; ++y) {
    const uint8_t* s = file + h.nOffBits + stride * uint64_t(h.bBottomUp ? h.nHeight - 1 - y : y);
    BgrToBgra(s, size_t(h.nWidth), px->bytes.data() + size_t(y) * h.nWidth * 4);
  }
  return true;
}

// Kinds 1 and 3: the frames stacked, frame i from row i * h.
bool DecodeStacked(const uint8_t* file, size_t size, const ImageHeader& h, Pixels* px) {
  if (!CodeCanFill(PixelCount(h), size)) return false;
  return Allocate(px, h.nWidth, uint64_t(h.nFrames) * uint64_t(h.nHeight)) &&
         DecodeAbmFrames(file, size, h, px->bytes.data());
}

// The image's buffer at w x rows: kept when it has that size, else made
// anew (cleared). False when it cannot be made; the image is then emptied.
bool SizeBuffer(CFrameImage* image, int w, int rows) {
  CBuffer& b = image->m_Buffer;
  if (b.m_pBits != nullptr && b.Width() == w && b.Height() == rows) return true;
  if (b.Create(CBuffer::kModeHeap, w, rows) == CBuffer::kCreateOk) return true;
  image->Release();
  return false;
}

bool TakePixels(CFrameImage* image, const Pixels& px) {
  if (!SizeBuffer(image, px.w, px.rows)) return false;
  if (!px.bytes.empty()) std::memcpy(image->m_Buffer.m_pBits, px.bytes.data(), px.bytes.size());
  return true;
}

// Kind 2: the layers' pictures and rectangles replace the image's.
bool DecodeLayered(const uint8_t* file, size_t size, const ImageHeader& h, CFrameImage* image) {
  if (h.nSeqCount == 0) return false;
  std::vector<AbmPicture> pictures(size_t(h.nFrames) + h.nSeqCount - 1);
  std::vector<AbmLayerState> layers(h.nSeqCount);
  if (!DecodeAbmLayered(file, size, h, pictures.data(), layers.data())) return false;
  image->m_Buffer.Destroy();
  image->FreeFrames();
  image->m_Frames = std::move(pictures);
  for (const AbmLayerState& l : layers) image->m_Rects.push_back({l.m_nX, l.m_nY, l.m_nW, l.m_nH});
  return true;
}

// Formats without pixels here (8 among them) leave a cleared picture of their
// size, or the one there when it has that size.
bool KeepPicture(size_t size, const ImageHeader& h, CFrameImage* image) {
  return CodeCanFill(PixelCount(h), size) && PixelCount(h) * 4 <= kMaxPictureBytes &&
         SizeBuffer(image, h.nWidth, h.nHeight);
}

}  // namespace

void CFrameImage::FreeFrames() {
  for (AbmPicture& p : m_Frames) std::free(p.m_pPixels);
  m_Frames.clear();
  m_Rects.clear();
}

void CFrameImage::Release() {
  m_Buffer.Destroy();
  FreeFrames();
  m_SeqTable.clear();
  m_nKind = 0;
  m_nFrames = 0;
  m_nSeqCount = 0;
}

int CFrameImage::GetRecordData(int index) const {
  if (m_SeqTable.empty()) return 1;
  return index < 0 ? 0 : SequenceLength(m_SeqTable.data(), m_SeqTable.size(), index);
}

const FrameRect* CFrameImage::GetRect(int index) const {
  // A layered file has at least as many frames as layers; the rectangles
  // are the layers'.
  if (m_nKind != 2 || index < 0 || index >= m_nFrames || size_t(index) >= m_Rects.size()) return nullptr;
  return &m_Rects[size_t(index)];
}

int DecodeFrameImage(CFrameImage* image, std::vector<uint8_t> file) {
  const uint8_t* data = file.data();
  const size_t size = file.size();
  ImageHeader h;
  if (!ReadImageHeader(data, size, &h)) return 0;

  const bool animated = h.nFormat >= 1 && h.nFormat <= 3;
  Pixels px;
  switch (h.nFormat) {
    case -8:
    case 32:
      if (!DecodeCoded(data, size, h, &px) || !TakePixels(image, px)) return 0;
      break;
    case 24:
      if (!DecodeBitmap24(data, size, h, &px) || !TakePixels(image, px)) return 0;
      break;
    case 1:
    case 3:
      if (!DecodeStacked(data, size, h, &px) || !TakePixels(image, px)) return 0;
      break;
    case 2:
      if (!DecodeLayered(data, size, h, image)) return 0;
      break;
    default:
      if (!KeepPicture(size, h, image)) return 0;
      break;
  }
  // Nothing of an earlier picture outlives it: a still picture has one frame
  // and no sequence table.
  if (h.nFormat != 2) image->FreeFrames();
  image->m_nKind = h.nFormat;
  if (animated) {
    image->m_SeqTable.assign(data + h.nSeqTableOffset, data + h.nSeqTableOffset + h.nSeqTableSize);
    image->m_nFrames = h.nFrames;
    image->m_nSeqCount = h.nSeqCount;
  } else {
    image->m_SeqTable.clear();
    image->m_nFrames = 1;
    image->m_nSeqCount = 1;
  }
  return 1;
}
