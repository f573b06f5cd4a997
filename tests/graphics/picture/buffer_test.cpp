/*
 * Tests the picture buffer's lifecycle and layout. Create gives cleared, 16-byte aligned, top-down
 * 32-bit pixels in DIB and heap modes, and Destroy empties the buffer and may repeat. The suite
 * also covers text drawn through a DIB picture's DC, the default MMX switch, and the failure codes
 * for impossible sizes. SetupBufferHeader and AttachPackedDIB describe pixels the buffer does not
 * own, and the cases pin down their strides and the offset of the rows. CopyToDIB24 is checked for
 * clipping and upward copies, and FreeHolder for repeat calls.
 */
#include "graphics/picture/buffer.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/app_base.h"
#include "graphics/picture/blit.h"
#include "graphics/text/gdi_text.h"
#include "tests/support/headless_fixture.h"

namespace {

// True for n = 0.
bool AllZero(const uint8_t* p, size_t n) {
  for (size_t i = 0; i < n; ++i)
    if (p[i]) return false;
  return true;
}

// A fresh buffer is 32 bpp with no pixels and no switch. OnMessage with no window returns 0 for
// WM_PAINT.
TEST(BufferTest, ConstructionIsEmpty) {
  CBuffer b;
  EXPECT_EQ(b.m_nBpp, 32);
  EXPECT_EQ(b.m_pBits, nullptr);
  EXPECT_EQ(b.m_pMmxFlag, nullptr);
  EXPECT_TRUE(b.IsEmpty());
  EXPECT_EQ(b.OnMessage(nullptr, WM_PAINT, 0, 0), 0);
  b.Destroy();  // never created: harmless
  b.Destroy();
}

// In both modes the stored switch is the one passed in. The header is 40 bytes with negative
// height for top-down rows, and the stride is 7*4 = 28 with no padding. DIB mode also owns a DC
// and a bitmap, and heap mode a block.
TEST(BufferTest, CreateBothModes) {
  int sw = 1;
  for (int mode : {CBuffer::kModeDIB, CBuffer::kModeHeap}) {
    SCOPED_TRACE(mode);
    CBuffer b;
    ASSERT_EQ(b.Create(mode, 7, 3, &sw), CBuffer::kCreateOk);
    EXPECT_EQ(b.m_pMmxFlag, &sw);
    EXPECT_EQ(b.Width(), 7);
    EXPECT_EQ(b.Height(), 3);
    EXPECT_EQ(b.m_Header.biSize, 40u);
    EXPECT_EQ(b.m_Header.biHeight, -3);
    EXPECT_EQ(b.m_Header.biPlanes, 1);
    EXPECT_EQ(b.m_Header.biBitCount, 32);
    EXPECT_EQ(b.m_Header.biSizeImage, 7u * 3 * 4);
    EXPECT_EQ(b.m_nStride, 28u);
    EXPECT_EQ(b.m_nBytesPerPixel, 4);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(b.m_pBits) % 16, 0u);
    EXPECT_TRUE(AllZero(b.m_pBits, 7 * 3 * 4));
    EXPECT_EQ(mode == CBuffer::kModeDIB, b.m_hDC != nullptr);  // a memory DC for text
    EXPECT_EQ(mode == CBuffer::kModeHeap, b.m_pBlock != nullptr);
    EXPECT_EQ(mode == CBuffer::kModeDIB, b.m_hBitmap != nullptr);
    FillRectBuf(&b, 0, 0, 7, 3, 0xFFFFFF);
    // Created again: the old pixels go, the new ones come cleared.
    ASSERT_EQ(b.Create(mode, 5, 5, &sw), CBuffer::kCreateOk);
    EXPECT_TRUE(AllZero(b.m_pBits, 5 * 5 * 4));
    b.Destroy();
    EXPECT_TRUE(b.IsEmpty());
    EXPECT_EQ(b.Width(), 0);
    EXPECT_EQ(b.m_pBlock, nullptr);
    EXPECT_EQ(b.m_hBitmap, nullptr);
    EXPECT_EQ(b.m_hDC, nullptr);
    FillRectBuf(&b, 0, 0, 5, 5, 0xFFFFFF);  // destroyed: nothing drawn, nothing touched
    b.Destroy();
  }
}

// The screens draw their captions on their pictures' DCs.
TEST(BufferTest, TextDrawnOnADibPictureChangesItsPixels) {
  CBuffer b;
  ASSERT_EQ(b.Create(CBuffer::kModeDIB, 64, 40), CBuffer::kCreateOk);
  ASSERT_NE(b.m_hDC, nullptr);
  LOGFONTA lf;
  lf.lfHeight = 24;
  lf.lfWeight = FW_BOLD;
  lf.lfCharSet = SHIFTJIS_CHARSET;
  const std::string face = Sjis(u8"ＭＳ ゴシック");
  std::memcpy(lf.lfFaceName, face.c_str(), face.size() + 1);
  HFONT font = CreateFontIndirectA(&lf);
  if (!font) {
    b.Destroy();
    GTEST_SKIP() << "no Japanese face installed";
  }
  HFONT old = SelectObject(b.m_hDC, font);
  SetBkMode(b.m_hDC, TRANSPARENT);
  SetTextColor(b.m_hDC, 0x000000FF);
  EXPECT_EQ(TextOutA(b.m_hDC, 2, 4, "\x82\xA0" "A", 3), 1);
  int red = 0;
  for (int y = 0; y < b.Height(); ++y)
    for (int x = 0; x < b.Width(); ++x) {
      const uint8_t* p = b.Pixel(x, y);
      if (p[0] == 0 && p[1] == 0 && p[2] == 0) continue;
      ASSERT_TRUE(p[2] == 0xFF && p[0] == 0 && p[1] == 0 && p[3] == 0) << x << "," << y;
      ++red;
    }
  EXPECT_GT(red, 0);
  SelectObject(b.m_hDC, old);
  DeleteObject(font);
  b.Destroy();
}

// With no switch given, the buffer points at the application's MMX flag.
TEST(BufferTest, MmxSwitchDefaultsToTheApplications) {
  CBuffer b;
  ASSERT_EQ(b.Create(CBuffer::kModeHeap, 1, 1), CBuffer::kCreateOk);
  EXPECT_EQ(b.m_pMmxFlag, &g_App.m_bUseMmx);
  b.Destroy();
  // Any other mode only stores the switch and keeps the header.
  int sw = 0;
  SetupBufferHeader(&b, 3, 2, 24, nullptr);
  EXPECT_EQ(b.Create(9, 100, 100, &sw), CBuffer::kCreateOk);
  EXPECT_EQ(b.m_pMmxFlag, &sw);
  EXPECT_EQ(b.Width(), 3);
  EXPECT_EQ(b.m_Header.biBitCount, 24);
}

// A 0 x 0 heap buffer still gets a block and a pixel pointer, yet counts as empty.
TEST(BufferTest, EmptyHeapBufferStillAllocates) {
  CBuffer b;
  ASSERT_EQ(b.Create(CBuffer::kModeHeap, 0, 0), CBuffer::kCreateOk);
  EXPECT_NE(b.m_pBlock, nullptr);
  EXPECT_NE(b.m_pBits, nullptr);
  EXPECT_TRUE(b.IsEmpty());
  b.Destroy();
}

// Each failure returns its mode's code and leaves the buffer empty, so Destroy afterwards is
// harmless. For example, 65536*65536*4 is 2^34 bytes.
TEST(BufferTest, ImpossibleSizesFail) {
  struct Case {
    int mode, w, h, result;
  };
  constexpr Case kCases[] = {
      {CBuffer::kModeHeap, 65536, 65536, CBuffer::kNoMemory},  // the byte count passes 32 bits
      {CBuffer::kModeHeap, INT_MAX, 2, CBuffer::kNoMemory},
      {CBuffer::kModeHeap, -1, 10, CBuffer::kNoMemory},
      {CBuffer::kModeHeap, 10, -1, CBuffer::kNoMemory},
      {CBuffer::kModeDIB, 65536, 65536, CBuffer::kNoDIB},
      {CBuffer::kModeDIB, -4, 4, CBuffer::kNoDIB},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.mode << " " << c.w << "x" << c.h);
    CBuffer b;
    EXPECT_EQ(b.Create(c.mode, c.w, c.h), c.result);
    EXPECT_TRUE(b.IsEmpty());
    b.Destroy();
  }
}

// Stride rounds width*bytes up to 4: 5*3 = 15 becomes 16, 5*1 becomes 8, and 4*3 stays 12. A view
// owns no block and keeps a switch set before it.
TEST(BufferTest, ViewsDescribeForeignPixels) {
  struct Case {
    int w, h, bits;
    uint32_t stride;
    uint16_t bpp;
  };
  constexpr Case kCases[] = {{5, 2, 32, 20, 4}, {5, 2, 24, 16, 3}, {5, 2, 8, 8, 1}, {4, 1, 24, 12, 3}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.bits);
    uint8_t pixels[64];
    int sw = 1;
    CBuffer v;
    v.m_pMmxFlag = &sw;
    SetupBufferHeader(&v, c.w, c.h, c.bits, pixels);
    EXPECT_EQ(v.m_pBits, pixels);
    EXPECT_EQ(v.m_nStride, c.stride);
    EXPECT_EQ(v.m_nBytesPerPixel, c.bpp);
    EXPECT_EQ(v.m_Header.biHeight, -c.h);
    EXPECT_EQ(v.m_pMmxFlag, &sw);
    EXPECT_EQ(v.m_pBlock, nullptr);
  }
}

// Builds a packed DIB of headerSize bytes copied from a BITMAPINFOHEADER, cut short when smaller,
// followed by tail bytes of a counting pattern standing for palette and rows.
std::vector<uint8_t> PackedDib(uint32_t headerSize, int32_t w, int32_t h, uint16_t bits, uint32_t clrUsed,
                               size_t tail) {
  std::vector<uint8_t> dib(headerSize + tail);
  BITMAPINFOHEADER hdr;
  hdr.biSize = headerSize;
  hdr.biWidth = w;
  hdr.biHeight = h;
  hdr.biPlanes = 1;
  hdr.biBitCount = bits;
  hdr.biClrUsed = clrUsed;
  std::memcpy(dib.data(), &hdr, std::min<size_t>(headerSize, sizeof hdr));
  for (size_t i = headerSize; i < dib.size(); ++i) dib[i] = static_cast<uint8_t>(i);
  return dib;
}

// Rows start after the header and the palette, at 4 bytes per entry. With biClrUsed 0 the palette
// has 2^bits entries (1024 bytes for 8-bit, 64 for 4-bit); otherwise biClrUsed entries (3 give
// 40+12 = 52). 24- and 32-bit have none. Each failing case has too few bytes: 4x4x32 needs 64
// bytes of rows but has 63.
TEST(BufferTest, AttachPackedDibFindsTheRows) {
  struct Case {
    const char* name;
    uint32_t headerSize;
    int32_t w, h;
    uint16_t bits;
    uint32_t clrUsed;
    size_t tail;
    int ok;
    size_t offset;  // of the rows from the start
    size_t keep = 0;  // the bytes handed over, when not all
  };
  const Case kCases[] = {
      {"8-bit full palette", 40, 4, 2, 8, 0, 1024 + 8, 1, 40 + 1024},
      {"8-bit 3 colours", 40, 4, 2, 8, 3, 12 + 8, 1, 52},
      {"4-bit", 40, 2, 1, 4, 0, 64 + 4, 1, 104},
      {"24-bit bottom-up", 40, 2, 2, 24, 0, 16, 1, 40},
      {"32-bit top-down", 40, 2, -2, 32, 0, 16, 1, 40},
      {"short header ignores biClrUsed", 32, 1, 1, 32, 0, 4, 1, 32},
      {"rows cut short", 40, 4, 4, 32, 0, 63, 0, 0},
      {"palette cut short", 40, 1, 1, 8, 0, 100, 0, 0},
      {"header past the data", 200, 1, 1, 32, 0, 4, 0, 0, 100},
      {"negative width", 40, -1, 1, 32, 0, 64, 0, 0},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    std::vector<uint8_t> dib = PackedDib(c.headerSize, c.w, c.h, c.bits, c.clrUsed, c.tail);
    if (c.keep) dib.resize(c.keep);
    CBuffer v;
    ASSERT_EQ(v.AttachPackedDIB(dib.data(), dib.size()), c.ok);
    if (!c.ok) {
      EXPECT_TRUE(v.IsEmpty());
      continue;
    }
    EXPECT_EQ(v.m_pBits, dib.data() + c.offset);
    EXPECT_EQ(v.Width(), c.w);
    EXPECT_EQ(v.m_Header.biHeight, -std::abs(c.h));
    EXPECT_EQ(v.m_Header.biBitCount, c.bits);
  }
  CBuffer v;
  // Null data with a non-zero size attaches nothing.
  EXPECT_EQ(v.AttachPackedDIB(nullptr, 100), 0);
}

// Each case lists the rows and columns CopyToDIB24 must write: the overlap of the destination, the
// source and |w| x |h|. Negative h is marked upward, and a case with negative width writes
// nothing. Every other pixel must keep its 0xEE filler.
TEST(BufferTest, CopyToDib24) {
  // A 3 x 3 source whose pixel (x, y) is B = x, G = y, R = 9, A = 0xAA.
  std::vector<uint8_t> src(3 * 3 * 4);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 3; ++x) {
      uint8_t* p = &src[(y * 3 + x) * 4];
      p[0] = static_cast<uint8_t>(x), p[1] = static_cast<uint8_t>(y), p[2] = 9, p[3] = 0xAA;
    }
  CBuffer s;
  SetupBufferHeader(&s, 3, 3, 32, src.data());
  struct Case {
    const char* name;
    int dw, dh;  // destination (24-bit, rows padded to 4 bytes)
    int w, h;
    int rows, cols;  // what must be written
    bool upward;
  };
  constexpr Case kCases[] = {
      {"whole", 3, 3, 3, 3, 3, 3, false},
      {"upward", 3, 3, 3, -3, 3, 3, true},
      {"narrow destination", 2, 3, 3, 3, 3, 2, false},
      {"short destination upward", 3, 2, 3, -3, 2, 3, true},
      {"past the source", 4, 4, 4, 4, 3, 3, false},
      {"negative width", 3, 3, -3, 3, 0, 0, false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    // Rows of a 24-bit destination pad to 4 bytes; for example, dw=2 gives 6 bytes rounded to 8.
    const uint32_t stride = (c.dw * 3 + 3) & ~3u;
    std::vector<uint8_t> dst(stride * c.dh, 0xEE);
    CBuffer d;
    SetupBufferHeader(&d, c.dw, c.dh, 24, dst.data());
    s.CopyToDIB24(c.w, c.h, &d);
    for (int y = 0; y < c.dh; ++y)
      for (int x = 0; x < c.dw; ++x) {
        const uint8_t* p = &dst[y * stride + x * 3];
        const bool written = y < c.rows && x < c.cols;
        // Upward copies read source row 2-y, so in "short destination upward" destination row 0
        // takes source row 2.
        const int sy = c.upward ? 2 - y : y;
        EXPECT_EQ(p[0], written ? x : 0xEE) << x << "," << y;
        EXPECT_EQ(p[1], written ? sy : 0xEE) << x << "," << y;
        EXPECT_EQ(p[2], written ? 9 : 0xEE) << x << "," << y;
      }
  }
}

// FreeHolder frees the held pointer and nulls it, so a second call and a null holder do nothing.
TEST(BufferTest, FreeHolder) {
  void* p = std::malloc(10);
  FreeHolder(&p);
  EXPECT_EQ(p, nullptr);
  FreeHolder(&p);
  FreeHolder(nullptr);
}

}  // namespace
