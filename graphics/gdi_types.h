// The drawing system's vocabulary the pictures were written against. A "DIB
// section" is a block of pixels on the heap, a device context only the text
// state of a picture, and the other handle types only keep the pictures'
// fields and results meaningful.
#pragma once
#include <cstdint>

#include "platform/wintypes.h"

using COLORREF = uint32_t;  // 0x00BBGGRR
using HDC = struct HDC__*;
using HBITMAP = struct HBITMAP__*;
namespace plat {
class Font;
}
// A font is the platform font service's face at one size.
using HFONT = plat::Font*;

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

struct RGBQUAD {
  uint8_t rgbBlue = 0;
  uint8_t rgbGreen = 0;
  uint8_t rgbRed = 0;
  uint8_t rgbReserved = 0;
};

constexpr int LF_FACESIZE = 32;
constexpr int FW_NORMAL = 400;
constexpr int FW_BOLD = 700;
constexpr uint8_t SHIFTJIS_CHARSET = 128;
constexpr uint8_t FIXED_PITCH = 1;

struct LOGFONTA {
  int32_t lfHeight = 0;  // > 0 cell height, < 0 character height, in pixels
  int32_t lfWidth = 0;
  int32_t lfEscapement = 0;
  int32_t lfOrientation = 0;
  int32_t lfWeight = 0;
  uint8_t lfItalic = 0;
  uint8_t lfUnderline = 0;
  uint8_t lfStrikeOut = 0;
  uint8_t lfCharSet = 0;
  uint8_t lfOutPrecision = 0;
  uint8_t lfClipPrecision = 0;
  uint8_t lfQuality = 0;
  uint8_t lfPitchAndFamily = 0;
  char lfFaceName[LF_FACESIZE] = {};  // Shift-JIS, terminated
};

struct TEXTMETRICA {
  int32_t tmHeight = 0;  // cell height: ascent + descent
  int32_t tmAscent = 0;
  int32_t tmDescent = 0;
  int32_t tmInternalLeading = 0;
  int32_t tmExternalLeading = 0;
  int32_t tmAveCharWidth = 0;
  int32_t tmMaxCharWidth = 0;
  int32_t tmWeight = 0;
  int32_t tmOverhang = 0;
  int32_t tmDigitizedAspectX = 0;
  int32_t tmDigitizedAspectY = 0;
  uint8_t tmFirstChar = 0;
  uint8_t tmLastChar = 0;
  uint8_t tmDefaultChar = 0;
  uint8_t tmBreakChar = 0;
  uint8_t tmItalic = 0;
  uint8_t tmUnderlined = 0;
  uint8_t tmStruckOut = 0;
  uint8_t tmPitchAndFamily = 0;
  uint8_t tmCharSet = 0;
};

struct ABC {
  int32_t abcA = 0;
  uint32_t abcB = 0;
  int32_t abcC = 0;
};

// 16.16 fixed point.
struct FIXED {
  uint16_t fract = 0;
  int16_t value = 0;
};

struct MAT2 {
  FIXED eM11;
  FIXED eM12;
  FIXED eM21;
  FIXED eM22;
};

struct GLYPHMETRICS {
  uint32_t gmBlackBoxX = 0;
  uint32_t gmBlackBoxY = 0;
  POINT gmptGlyphOrigin;  // the black box's top-left, from the pen on the baseline, y up
  int16_t gmCellIncX = 0;
  int16_t gmCellIncY = 0;
};

constexpr uint32_t GGO_METRICS = 0;
constexpr uint32_t GGO_BITMAP = 1;
constexpr uint32_t GGO_GRAY2_BITMAP = 4;
constexpr uint32_t GGO_GRAY4_BITMAP = 5;
constexpr uint32_t GGO_GRAY8_BITMAP = 6;
constexpr uint32_t GDI_ERROR = 0xFFFFFFFFu;

constexpr int TRANSPARENT = 1;
constexpr int OPAQUE = 2;

// A memory device context: the font selected into it, its text colours and
// background mode, and the pixels text is drawn into (none for the window's,
// whose pictures reach it through presentation).
struct HDC__ {
  HFONT hFont = nullptr;
  COLORREF crText = 0;
  COLORREF crBack = 0xFFFFFF;
  int nBkMode = OPAQUE;
  uint8_t* pBits = nullptr;  // the top row
  int nWidth = 0;
  int nHeight = 0;
  int nStride = 0;  // bytes from a row to the one below; negative for a bottom-up bitmap
  int nBytesPerPixel = 4;  // 4 (B, G, R, A) or 3 (B, G, R)
};
