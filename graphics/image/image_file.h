// The picture file family: BMP headers with the pixel format in the low byte
// of the bit count (-8, 8, 24, 32, and the animated kinds 1 to 3), and the two
// run-length codes of the program's own ".abm" forms. Every reader here is
// bounded by the bytes it is given: a header, table or run that does not fit
// makes the file damaged, never a read or write outside the buffers.
#pragma once
#include <cstddef>
#include <cstdint>

#include "graphics/gdi_types.h"

constexpr int kImagePaletteOffset = 54;  // 256 entries {B, G, R, reserved}
constexpr int kAbmTableOffset = 66;      // animated kinds: the frame offsets

// What the headers say, checked against the file's size.
struct ImageHeader {
  uint32_t nOffBits;  // pixel data (formats -8, 8, 24, 32)
  int32_t nWidth;     // > 0
  int32_t nHeight;    // |biHeight| > 0
  bool bBottomUp;     // biHeight > 0 (formats 8 and 24 only)
  int8_t nFormat;     // low byte of biBitCount as a signed byte
  // Animated kinds 1 to 3: sequences (kind 2: layers), frames, the sequence
  // table's size and where it starts (66 + 4 * frames).
  uint16_t nSeqCount;
  uint16_t nFrames;
  uint32_t nSeqTableSize;
  uint32_t nSeqTableOffset;
};

// False when the file is too short for its headers (54 bytes, plus the
// colours biClrUsed counts (0: all 256) for formats -8 and 8, plus the frame
// table and the sequence table for kinds 1 to 3), its width or height is 0 or
// beyond 32767, or an animated kind has no frame.
bool ReadImageHeader(const uint8_t* file, size_t size, ImageHeader* out);

// The 256 entries of the colour table at offset 54 as far as the file holds
// them; the entries past its end are black.
void ReadColourTable(const uint8_t* file, size_t size, RGBQUAD* out);

// Decoded pixels of one picture (all its frames together) beyond this are
// refused: a damaged header never asks for more memory than real pictures use.
constexpr size_t kMaxPictureBytes = size_t{1} << 30;

// Offset of frame i of an animated kind (read from the table at 66).
uint32_t AbmFrameOffset(const uint8_t* file, int i);

// B, G, R triples into 32-bit pixels with alpha 255.
void BgrToBgra(const uint8_t* bgr, size_t pixels, uint8_t* out);

// The channel code: B, G, R of `pixels` pixels, each pixel's alpha set by the
// code that writes its third byte, into `out` (4 bytes a pixel). Stops once
// 3 * pixels channel bytes are out; a run that goes past them writes only up
// to the last pixel. Returns the bytes of `src` used, or -1 when the code
// ends before the pixels are complete. With `out` null the code is only
// checked, so that a block can be known to decode before it is written.
int64_t DecodeChannelRle(const uint8_t* src, size_t srcLen, uint8_t* out, size_t pixels);

// The index code (format -8): one index and one alpha byte per pixel.
// `palette` given: the pixels become its B, G, R with the code's alpha, into
// `out` (4 bytes a pixel; `alpha` unused); else the indices go to `out` and the
// alphas to `alpha`. Same stopping and result as DecodeChannelRle.
int64_t DecodeIndexRle(const uint8_t* src, size_t srcLen, uint8_t* out, uint8_t* alpha, size_t pixels,
                       const RGBQUAD* palette = nullptr);

// Length k of sequence `seq` of a table (records {u8, u8 mode, u16 k, k x
// u16}); 0 when the sequence lies outside the table. `mode` and `frames`
// (pointer to the k entries) are set when given.
int SequenceLength(const uint8_t* table, size_t tableSize, int seq, int* mode = nullptr,
                   const uint8_t** frames = nullptr);
