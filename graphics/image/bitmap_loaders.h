// Loaders that turn a picture file of the "grp" folder into plain 32-bit
// pictures for the screens and the message system: bitmap backgrounds, and
// the name-window frame and text cells made once at start-up.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>

#include "graphics/picture/buffer.h"
#include "graphics/gdi_types.h"
#include "platform/wintypes.h"

// The 14 bytes that open every picture file.
#pragma pack(push, 2)
struct BITMAPFILEHEADER {
  uint16_t bfType = 0;
  uint32_t bfSize = 0;
  uint16_t bfReserved1 = 0;
  uint16_t bfReserved2 = 0;
  uint32_t bfOffBits = 0;
};
#pragma pack(pop)
static_assert(sizeof(BITMAPFILEHEADER) == 14);

// A picture on the heap, released with its pixels.
struct BufferDeleter {
  void operator()(CBuffer* buffer) const {
    buffer->Destroy();
    delete buffer;
  }
};
using OwnedBuffer = std::unique_ptr<CBuffer, BufferDeleter>;

// The name window's frame: a view on the pixels it is drawn into, its picture
// and the headers of its file.
struct NameWindowRecord {
  OwnedBuffer pTarget;
  OwnedBuffer pPicture;
  BITMAPFILEHEADER fileHeader;
  BITMAPINFOHEADER infoHeader;
};

// A text cell: the same, and whether its picture is loaded.
struct CellRecord : NameWindowRecord {
  int bLoaded = 0;
};

// B, G, R of each pixel of a 24-bit view (an 8-bit view through `palette`)
// into a 32-bit picture whose alpha bytes stay as they are. Cut to both
// pictures; a negative height copies |height| rows from the view's last row
// upward.
void Copy24To32(const CBuffer* source, int width, int height, CBuffer* destination);
void Copy8To32(const CBuffer* source, const RGBQUAD* palette, int width, int height, CBuffer* destination);

// A plain bitmap in memory into `destination`, top row first: bit count 8
// through its colour table, any other as 24 bits; rows padded to 4 bytes in
// either order. 0 when the file does not hold its headers and rows.
int DecodeBitmapFile(const uint8_t* file, size_t size, CBuffer* destination);
// The same from a file found by LoadGrpFile; 0 when it is missing too.
int LoadBitmapFile(const char* name, CBuffer* destination);

// "namewnd1.abm" into the record's new picture, with a view of width x height
// on `target`. 0 silently when the file is missing; else 0 after a message
// box owned by `owner` when the picture cannot be made or the file is damaged.
int LoadNameWindow(int bits, int height, NameWindowRecord* record, HWND owner, void* target, int width);
// A bitmap cell the same way (LoadBitmapFile's forms); loaded flag 1 on success.
int LoadCell(const char* name, int bits, CellRecord* record, HWND owner, void* target, int width, int height);
