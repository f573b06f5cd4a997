/*
 * Owns or borrows the pixels of a CBuffer. SetupHeader derives the header, stride and bytes per
 * pixel; Create then allocates a zeroed block through CreateDIB plus a DC record for it, or a
 * zeroed heap block aligned to 16, and Destroy releases whatever either path left. AttachPackedDIB
 * and SetupBufferHeader only point the buffer at pixels held elsewhere.
 */
#include "graphics/picture/buffer.h"

#include <climits>
#include <cstdlib>
#include <cstring>
#include <new>

#include "graphics/app_graphics.h"

namespace {

// Heap pixels start on a 16-byte boundary (the SIMD loops' natural width);
// the block carries 16 bytes of slack for it.
constexpr uintptr_t kPixelAlign = 16;
// Blocks above this size are refused, so a byte count always fits 32 bits.
constexpr uint64_t kMaxBlock = 0xFFFFFFFFull;
static_assert(alignof(std::max_align_t) >= 8, "the slack covers rounding up from 8");

uint32_t Read32(const uint8_t* p) {
  uint32_t v;
  std::memcpy(&v, p, 4);
  return v;
}

uint16_t Read16(const uint8_t* p) {
  uint16_t v;
  std::memcpy(&v, p, 2);
  return v;
}

// Row bytes are rounded up to a multiple of 4: 24 bits by 5 pixels is 15 bytes, stored as 16.
uint64_t RowBytes(uint64_t bits, uint64_t width) { return (bits / 8 * width + 3) & ~uint64_t{3}; }

}  // namespace

LRESULT CBuffer::OnMessage(HWND, uint32_t, WPARAM, LPARAM) { return 0; }

int* CBuffer::DefaultMmxFlag() { return &AppGraphics().m_bUseMmx; }

void CBuffer::SetupHeader(int width, int height, int bits) {
  m_Header = BITMAPINFOHEADER{};
  m_Header.biSize = sizeof(BITMAPINFOHEADER);
  m_Header.biWidth = width;
  m_Header.biHeight = -height;
  m_Header.biPlanes = 1;
  m_Header.biBitCount = static_cast<uint16_t>(bits);
  m_Header.biSizeImage = static_cast<uint32_t>(bits / 8) * static_cast<uint32_t>(width) * static_cast<uint32_t>(height);
  m_nStride = static_cast<uint32_t>(RowBytes(static_cast<uint32_t>(bits), static_cast<uint32_t>(width)));
  m_nBytesPerPixel = static_cast<uint16_t>(bits / 8);
}

HBITMAP CBuffer::CreateDIB() {
  // INT_MIN has no positive counterpart, so Height() could not negate it.
  if (m_Header.biWidth < 0 || m_Header.biHeight == INT_MIN) return nullptr;
  const uint64_t bytes = uint64_t{m_nStride} * static_cast<uint64_t>(Height());
  if (bytes > kMaxBlock) return nullptr;
  void* block = std::calloc(1, bytes < kPixelAlign ? kPixelAlign : bytes);
  if (!block) return nullptr;
  m_pBits = static_cast<uint8_t*>(block);
  // The pixel block itself serves as the bitmap handle; Destroy frees it through m_hBitmap.
  return static_cast<HBITMAP>(block);
}

int CBuffer::Create(int mode, int width, int height, int* pMmxFlag) {
  m_pMmxFlag = pMmxFlag;
  if (mode != kModeDIB && mode != kModeHeap) return kCreateOk;
  Destroy();
  SetupHeader(width, height, 32);
  if (mode == kModeDIB) {
    // The memory DC is the picture's text state: screens draw their captions
    // on it.
    m_hDC = new (std::nothrow) HDC__{};
    if (!m_hDC) {
      m_Header = BITMAPINFOHEADER{};
      return kNoDC;
    }
    HBITMAP bitmap = CreateDIB();
    if (!bitmap) {
      Destroy();
      return kNoDIB;
    }
    m_hBitmap = bitmap;
    // The DC record copies the pointer, size, stride and pixel width, so it describes exactly this
    // block.
    m_hDC->pBits = m_pBits;
    m_hDC->nWidth = width;
    m_hDC->nHeight = height;
    m_hDC->nStride = static_cast<int>(m_nStride);
    m_hDC->nBytesPerPixel = m_nBytesPerPixel;
  } else {
    const uint64_t pixels = static_cast<uint64_t>(width) * static_cast<uint64_t>(height);
    // Sixteen bytes beyond the pixels leave room to move the start onto a boundary.
    const uint64_t bytes = (pixels + 4) * 4;
    void* block = width < 0 || height < 0 || bytes > kMaxBlock ? nullptr : std::malloc(bytes);
    if (!block) {
      m_Header = BITMAPINFOHEADER{};
      return kNoMemory;
    }
    m_pBlock = block;
    // Rounded up to the next multiple of 16: a block at 0x1008 gives pixels at 0x1010.
    const uintptr_t at = (reinterpret_cast<uintptr_t>(block) + kPixelAlign - 1) & ~(kPixelAlign - 1);
    m_pBits = reinterpret_cast<uint8_t*>(at);
    std::memset(m_pBits, 0, pixels * 4);
  }
  m_nBpp = 32;
  return kCreateOk;
}

// Deleting or freeing null does nothing, so this runs on a buffer in any state, created or not.
void CBuffer::Destroy() {
  // The font selected into the DC is its selector's to delete.
  delete m_hDC;
  std::free(m_hBitmap);
  std::free(m_pBlock);
  m_hDC = nullptr;
  m_hBitmap = nullptr;
  m_hOldBitmap = nullptr;
  m_pBlock = nullptr;
  m_Header = BITMAPINFOHEADER{};
  // Nothing may reach the freed pixels through a stale pointer.
  m_pBits = nullptr;
  m_nStride = 0;
}

int CBuffer::AttachPackedDIB(const void* pDib, size_t size) {
  const auto* p = static_cast<const uint8_t*>(pDib);
  if (!p || size < 16) return 0;
  const uint32_t headerSize = Read32(p);
  if (headerSize < 16 || headerSize > size) return 0;
  const int32_t width = static_cast<int32_t>(Read32(p + 4));
  const int32_t height = static_cast<int32_t>(Read32(p + 8));
  const uint16_t bits = Read16(p + 14);
  // The colours-used count lies at bytes 32 to 35, so it is read only when the header reaches that
  // far.
  const uint32_t used = headerSize >= 36 ? Read32(p + 32) : 0;
  // Palette entries are the stated count, else 2 to the bit depth for up to 8 bits, else none; 8
  // bits with no count gives 256 entries, 1024 bytes.
  const uint64_t entries = used != 0 ? used : bits <= 8 ? uint64_t{1} << bits : 0;
  if (width < 0 || height == INT_MIN) return 0;
  const int32_t rows = height < 0 ? -height : height;
  const uint64_t offset = headerSize + 4 * entries;
  // The subtraction happens only after offset is known to fit, so the room left for rows cannot
  // wrap.
  if (offset > size || RowBytes(bits, static_cast<uint64_t>(width)) * static_cast<uint64_t>(rows) > size - offset) return 0;
  // The rows are taken in their stored order: a bottom-up DIB reads upside down.
  SetupBufferHeader(this, width, rows, bits, const_cast<uint8_t*>(p + offset));
  return 1;
}

void CBuffer::CopyToDIB24(int width, int height, CBuffer* pDest) const {
  if (!pDest || IsEmpty() || pDest->IsEmpty() || m_nBytesPerPixel != 4 || pDest->m_nBytesPerPixel != 3) return;
  if (width <= 0) return;
  const bool upward = height < 0;
  // INT_MIN is taken as INT_MAX, since its negation overflows; the clamps below bring it down.
  int rows = upward ? (height == INT_MIN ? INT_MAX : -height) : height;
  // Bounded by both pictures, so neither is read or written outside.
  if (width > pDest->Width()) width = pDest->Width();
  if (width > Width()) width = Width();
  if (rows > pDest->Height()) rows = pDest->Height();
  if (rows > Height()) rows = Height();
  for (int y = 0; y < rows; ++y) {
    const uint8_t* s = Pixel(0, upward ? Height() - 1 - y : y);
    uint8_t* d = pDest->Pixel(0, y);
    for (int x = 0; x < width; ++x, s += 4, d += 3) {
      // Only B, G, R are copied across; the alpha byte is dropped.
      d[0] = s[0];
      d[1] = s[1];
      d[2] = s[2];
    }
  }
}

void SetupBufferHeader(CBuffer* pBuffer, int width, int height, int bits, void* pPixels) {
  pBuffer->SetupHeader(width, height, bits);
  pBuffer->m_pBits = static_cast<uint8_t*>(pPixels);
}

void FreeHolder(void** pp) {
  if (!pp || !*pp) return;
  std::free(*pp);
  *pp = nullptr;
}
