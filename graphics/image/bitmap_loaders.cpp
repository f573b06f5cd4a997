/*
 * Loads picture files into 32-bit pictures. Each loader reads the header, checks that the pixel
 * rows or code lie inside the file, then copies through CopyTo32, which runs a per-pixel lambda
 * over rows cut to both pictures. LoadNameWindow and LoadCell always build the record's target
 * view first, copy the raw headers into the record, then make a heap picture and fill it. Once the
 * file exists, a damaged file or a failed picture raises a message box.
 */
#include "graphics/image/bitmap_loaders.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <vector>

#include "frame/sjis_text.h"
#include "graphics/image/grp_file.h"
#include "graphics/image/image_file.h"
#include "graphics/image/image_limits.h"
#include "graphics/image/image_load.h"
#include "platform/platform.h"

namespace {

// Read with ReadGrpFile, so no packed ".dat" form is tried for it.
constexpr char kNameWindowFile[] = "namewnd1.abm";

// The stored rows of a plain bitmap, checked to lie inside its file.
struct BitmapRows {
  // Points into the file's bytes without owning them, so it is valid only while those bytes live.
  CBuffer view;  // 8 or 24 bits, rows in stored order
  int height;    // negative for rows stored bottom-up
  RGBQUAD palette[256];
};

// Rounds a row up to a multiple of 4 bytes: 24 bits and width 5 give 15 + 3 = 18, masked down to
// 16.
uint32_t RowBytes(int bits, int width) { return (uint32_t(bits / 8) * uint32_t(width) + 3) & ~3u; }

bool ReadBitmapRows(const uint8_t* file, size_t size, const ImageHeader& header, BitmapRows* out) {
  const int bits = header.nFormat == 8 ? 8 : 24;
  // Computed in 64 bits so that a large width times height cannot wrap before the size check.
  const uint64_t bytes = uint64_t{RowBytes(bits, header.nWidth)} * uint64_t(header.nHeight);
  // The offset is tested first so that size - nOffBits cannot underflow.
  if (header.nOffBits > size || bytes > size - header.nOffBits) return false;
  // The view aliases the file bytes; CopyRows only reads through it.
  SetupBufferHeader(&out->view, header.nWidth, header.nHeight, bits, const_cast<uint8_t*>(file + header.nOffBits));
  // Any bit count but 8 is read as 24, so the row order comes from the
  // height's sign whatever the format says.
  int32_t biHeight;
  // Offset 22 is the height field: 14 bytes of file header plus the 4-byte size and 4-byte width
  // of the info header. memcpy avoids an unaligned read.
  std::memcpy(&biHeight, file + 22, 4);
  // A positive stored height means bottom-up rows and becomes negative for CopyTo32. For example,
  // 100 becomes -100, so row 99 of the view is copied first.
  out->height = biHeight > 0 ? -header.nHeight : header.nHeight;
  if (bits == 8) ReadColourTable(file, size, out->palette);
  return true;
}

void CopyRows(const BitmapRows& rows, CBuffer* destination) {
  // One byte per pixel is the 8-bit view set up by ReadBitmapRows, which also filled the palette.
  if (rows.view.m_nBytesPerPixel == 1) {
    Copy8To32(&rows.view, rows.palette, rows.view.Width(), rows.height, destination);
  } else {
    Copy24To32(&rows.view, rows.view.Width(), rows.height, destination);
  }
}

// Cut to both pictures, so that neither is read or written outside.
template <typename PixelCopy>
void CopyTo32(const CBuffer* source, int bytesPerPixel, int width, int height, CBuffer* destination,
              PixelCopy copy) {
  // A null or empty picture on either side copies nothing.
  if (!source || !destination || source->IsEmpty() || destination->IsEmpty()) return;
  // A view whose pixel size differs from the lambda's, or a destination that is not 32-bit, copies
  // nothing.
  if (source->m_nBytesPerPixel != bytesPerPixel || destination->m_nBytesPerPixel != 4) return;
  const bool upward = height < 0;
  // Negating INT_MIN would overflow, so it is clamped to INT_MAX before the row count is cut to
  // both heights.
  const int rows = std::min({upward ? (height == INT_MIN ? INT_MAX : -height) : height, destination->Height(),
                             source->Height()});
  width = std::min({width, destination->Width(), source->Width()});
  for (int y = 0; y < rows; ++y) {
    // Reading upward starts from the view's last row, so destination row 0 receives the picture's
    // top row.
    const uint8_t* s = source->Pixel(0, upward ? source->Height() - 1 - y : y);
    uint8_t* d = destination->Pixel(0, y);
    // Each lambda writes only bytes 0 to 2, leaving the destination's alpha byte as it was.
    for (int x = 0; x < width; ++x, s += bytesPerPixel, d += 4) copy(s, d);
  }
}

void ShowMessage(HWND owner, const char8_t* text) {
  plat::Get().MessageBox(owner, SjisText(text), SjisText(u8"メッセージ"), MB_OK);
}

// The headers of a start-up picture's file into its record; false when the
// file is too short for them.
bool ReadRecordHeaders(const std::vector<uint8_t>& file, NameWindowRecord* record, ImageHeader* header) {
  // False when ReadImageHeader rejects the file; after that, both raw headers are copied from the
  // start of the file, the info header directly after the 14-byte file header.
  if (!ReadImageHeader(file.data(), file.size(), header)) return false;
  std::memcpy(&record->fileHeader, file.data(), sizeof record->fileHeader);
  std::memcpy(&record->infoHeader, file.data() + sizeof record->fileHeader, sizeof record->infoHeader);
  return true;
}

void MakeTargetView(NameWindowRecord* record, int bits, void* target, int width, int height) {
  // Replacing the pointer runs BufferDeleter on any earlier view.
  record->pTarget.reset(new CBuffer);
  SetupBufferHeader(record->pTarget.get(), width, height, bits, target);
}

// Whether the name window's code is whole; other formats are not decoded, and
// only their size is checked against what the file could describe.
bool CodeIsWhole(const std::vector<uint8_t>& file, const ImageHeader& h) {
  const uint64_t pixels = uint64_t(h.nWidth) * uint64_t(h.nHeight);
  // Other formats are only checked for whether the file's length could describe this many pixels.
  if (h.nFormat != 32 && h.nFormat != -8) return CodeCanFill(pixels, file.size());
  // Checked before the subtraction below so that the length cannot wrap.
  if (h.nOffBits > file.size()) return false;
  const uint8_t* code = file.data() + h.nOffBits;
  const size_t length = file.size() - h.nOffBits;
  // A null output runs the decoder as a whole-code check without writing pixels.
  if (h.nFormat == 32) return DecodeChannelRle(code, length, nullptr, pixels) >= 0;
  return DecodeIndexRle(code, length, nullptr, nullptr, pixels) >= 0;
}

bool MakePicture(NameWindowRecord* record, const ImageHeader& header) {
  record->pPicture.reset(new CBuffer);
  // False when CBuffer::Create does not report kCreateOk; the empty CBuffer stays in the record.
  return record->pPicture->Create(CBuffer::kModeHeap, header.nWidth, header.nHeight) == CBuffer::kCreateOk;
}

}  // namespace

void Copy24To32(const CBuffer* source, int width, int height, CBuffer* destination) {
  CopyTo32(source, 3, width, height, destination, [](const uint8_t* s, uint8_t* d) {
    d[0] = s[0];
    d[1] = s[1];
    d[2] = s[2];
  });
}

void Copy8To32(const CBuffer* source, const RGBQUAD* palette, int width, int height, CBuffer* destination) {
  if (!palette) return;
  CopyTo32(source, 1, width, height, destination, [palette](const uint8_t* s, uint8_t* d) {
    // A byte index of 0 to 255 always falls inside the 256-entry palette.
    const RGBQUAD& c = palette[*s];
    d[0] = c.rgbBlue;
    d[1] = c.rgbGreen;
    d[2] = c.rgbRed;
  });
}

int DecodeBitmapFile(const uint8_t* file, size_t size, CBuffer* destination) {
  ImageHeader header;
  BitmapRows rows;
  // A short header or rows outside the file return 0 before the destination is touched.
  if (!ReadImageHeader(file, size, &header) || !ReadBitmapRows(file, size, header, &rows)) return 0;
  CopyRows(rows, destination);
  return 1;
}

int LoadBitmapFile(const char* name, CBuffer* destination) {
  const std::vector<uint8_t> file = LoadGrpFile(name);
  return file.empty() ? 0 : DecodeBitmapFile(file.data(), file.size(), destination);
}

int LoadNameWindow(int bits, int height, NameWindowRecord* record, HWND owner, void* target, int width) {
  // The view is made before the file is read, so it exists even when loading fails.
  MakeTargetView(record, bits, target, width, height);
  const std::vector<uint8_t> file = ReadGrpFile(kNameWindowFile);
  // A missing file fails without a message box.
  if (file.empty()) return 0;
  ImageHeader header;
  if (!ReadRecordHeaders(file, record, &header) || !CodeIsWhole(file, header)) {
    ShowMessage(owner, u8"名前ウインドウデータの読み込みに失敗しました。");
    return 0;
  }
  if (!MakePicture(record, header)) {
    ShowMessage(owner, u8"NameWnd Surface の作成に失敗しました。");
    return 0;
  }
  // Runs only after CodeIsWhole accepted the file and the picture was made at the header's size.
  DecodeRleBitmap(file.data(), file.size(), record->pPicture.get());
  return 1;
}

int LoadCell(const char* name, int bits, CellRecord* record, HWND owner, void* target, int width, int height) {
  // Same order as LoadNameWindow, but the file goes through LoadGrpFile, so a packed ".dat" form
  // is also found.
  MakeTargetView(record, bits, target, width, height);
  const std::vector<uint8_t> file = LoadGrpFile(name);
  if (file.empty()) return 0;
  ImageHeader header;
  BitmapRows rows;
  if (!ReadRecordHeaders(file, record, &header) || !ReadBitmapRows(file.data(), file.size(), header, &rows)) {
    ShowMessage(owner, u8"セルＢＭＰデータの読み込みに失敗しました。");
    return 0;
  }
  if (!MakePicture(record, header)) {
    ShowMessage(owner, u8"セル Surface の作成に失敗しました。");
    return 0;
  }
  CopyRows(rows, record->pPicture.get());
  // Set only after the rows are copied, so a failed load leaves the flag as it was.
  record->bLoaded = 1;
  return 1;
}
