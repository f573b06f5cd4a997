// The drawing system's vocabulary the pictures were written against. There is
// no device context here: a "DIB section" is a block of pixels on the heap, and
// the handle types only keep the pictures' fields and results meaningful.
#pragma once
#include <cstdint>

using COLORREF = uint32_t;  // 0x00BBGGRR
using HDC = struct HDC__*;
using HBITMAP = struct HBITMAP__*;

// The 40-byte header of a device-independent bitmap, as stored in files and
// resources (little-endian, no padding).
struct BITMAPINFOHEADER {
  uint32_t biSize = 0;
  int32_t biWidth = 0;
  int32_t biHeight = 0;  // negative: rows top-down
  uint16_t biPlanes = 0;
  uint16_t biBitCount = 0;
  uint32_t biCompression = 0;
  uint32_t biSizeImage = 0;
  int32_t biXPelsPerMeter = 0;
  int32_t biYPelsPerMeter = 0;
  uint32_t biClrUsed = 0;
  uint32_t biClrImportant = 0;
};
static_assert(sizeof(BITMAPINFOHEADER) == 40);

inline uint8_t GetRValue(COLORREF c) { return static_cast<uint8_t>(c); }
inline uint8_t GetGValue(COLORREF c) { return static_cast<uint8_t>(c >> 8); }
inline uint8_t GetBValue(COLORREF c) { return static_cast<uint8_t>(c >> 16); }
