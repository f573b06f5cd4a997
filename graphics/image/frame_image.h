// The picture object of the picture gallery: any file of the picture family
// decoded into 32-bit pixels, the frames of an animated kind stacked
// vertically, with the sequence table that plays them.
#pragma once
#include <cstdint>
#include <vector>

#include "graphics/picture/buffer.h"
#include "graphics/scene/sprite.h"

// A layer's rectangle relative to the picture's top-left corner.
struct FrameRect {
  int32_t x, y, w, h;
};
static_assert(sizeof(FrameRect) == 16);

class CFrameImage {
 public:
  CFrameImage() = default;
  ~CFrameImage() { Release(); }
  CFrameImage(const CFrameImage&) = delete;
  CFrameImage& operator=(const CFrameImage&) = delete;

  // The layered kind's pictures and rectangles.
  void FreeFrames();
  // Everything the image holds.
  void Release();
  // Length of sequence `index`; 1 when the picture has no sequence table.
  int GetRecordData(int index) const;
  // Layer `index`'s rectangle of a layered picture; else null.
  const FrameRect* GetRect(int index) const;

  int32_t m_nKind = 0;  // the decoded file's pixel format: -8, 1, 2, 3, 24, 32, or one not decoded
  // Kinds 1 and 3: all frames, frame i from row i * height / m_nFrames.
  // Kind 2 leaves it empty.
  CBuffer m_Buffer;
  // Kind 2: the frame pictures, then the rest pictures of layers 1 and up
  // (pixels from std::calloc); one rectangle a layer.
  std::vector<AbmPicture> m_Frames;
  std::vector<FrameRect> m_Rects;
  std::vector<uint8_t> m_SeqTable;  // kinds 1, 2, 3
  uint16_t m_nFrames = 0;
  uint16_t m_nSeqCount = 0;  // kind 2: the layers
};

// Decodes a whole picture file into `image`; the file is released on return
// whatever happens. An 8-bit file, or one of a format without pixels here,
// leaves a cleared picture of its size (or the earlier pixels when the size is
// the same). 1; 0 for a damaged file, which leaves the image as it was, or
// when its pixels cannot be allocated, which leaves the image empty.
int DecodeFrameImage(CFrameImage* image, std::vector<uint8_t> file);
