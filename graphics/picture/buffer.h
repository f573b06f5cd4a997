// The one picture type: a rectangle of 32-bit pixels (bytes B, G, R, A, rows
// top-down) that owns its pixels ("DIB section" or heap block) or is a view on
// pixels owned elsewhere. The blits that draw on it are in graphics/picture/blit.h.
#pragma once
#include <cstddef>
#include <cstdint>

#include "frame/win_hook.h"
#include "graphics/gdi_types.h"

class CBuffer : public IWinHook {
 public:
  CBuffer() = default;
  // Owners call Destroy; a copy would own the same pixels twice.
  CBuffer(const CBuffer&) = delete;
  CBuffer& operator=(const CBuffer&) = delete;

  LRESULT OnMessage(HWND hwnd, uint32_t msg, WPARAM wParam, LPARAM lParam) override;

  enum : int { kCreateOk = 0, kNoMemory = 1, kNoDC = 3, kNoDIB = 4 };
  enum : int { kModeDIB = 0, kModeHeap = 1 };
  // Mode 0: a "DIB section" with its memory DC; mode 1: a heap block; any
  // other mode only stores the MMX switch. Pixels come cleared. Old pixels
  // are released first.
  int Create(int mode, int width, int height, int* pMmxFlag = DefaultMmxFlag());
  void SetupHeader(int width, int height, int bits);
  HBITMAP CreateDIB();
  void Destroy();
  // A view on a packed DIB of `size` bytes (header, colour table, rows); 0 when
  // the header or the rows do not lie inside it (the buffer is left as it was).
  int AttachPackedDIB(const void* pDib, size_t size);
  // B, G, R of this 32-bit picture into a 24-bit one; a negative height walks
  // this picture's rows upward from its last.
  void CopyToDIB24(int width, int height, CBuffer* pDest) const;

  int Width() const { return m_Header.biWidth; }
  int Height() const { return m_Header.biHeight < 0 ? -m_Header.biHeight : m_Header.biHeight; }
  bool IsEmpty() const { return m_pBits == nullptr || Width() <= 0 || Height() <= 0; }
  bool UsesMmx() const { return m_pMmxFlag != nullptr && *m_pMmxFlag == 1; }
  uint8_t* Pixel(int x, int y) const { return m_pBits + static_cast<ptrdiff_t>(y) * m_nStride + x * m_nBytesPerPixel; }

  static int* DefaultMmxFlag();

  // The memory DC of a DIB section (mode 0): its text state, drawing into
  // these pixels.
  HDC m_hDC = nullptr;
  HBITMAP m_hBitmap = nullptr;  // the DIB section's pixel block
  HBITMAP m_hOldBitmap = nullptr;
  uint8_t* m_pBits = nullptr;
  void* m_pBlock = nullptr;  // heap buffers: the block as allocated
  int32_t m_nBpp = 32;
  BITMAPINFOHEADER m_Header;
  uint32_t m_nStride = 0;
  uint16_t m_nBytesPerPixel = 0;
  int* m_pMmxFlag = nullptr;
};

// Turns `pBuffer` into a view on pixels owned elsewhere (rows top-down); the
// DC, bitmaps, block and MMX switch stay as they were.
void SetupBufferHeader(CBuffer* pBuffer, int width, int height, int bits, void* pPixels);
// Frees the general-allocator block *pp holds and clears the pointer.
void FreeHolder(void** pp);
