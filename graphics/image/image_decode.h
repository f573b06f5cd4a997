// The loader's decoding step: a whole picture file into blocks of its own,
// beside the record it will replace, so that a damaged file leaves the record
// as it was. Only the record's pixel block may be written into, and only once
// the file is known to decode whole.
#pragma once
#include <cstddef>
#include <cstdint>

#include "graphics/gdi_types.h"
#include "graphics/scene/sprite.h"

struct DecodeOptions {
  bool mask = false;        // a transition mask, made 1024 x 600 8-bit
  bool trueColour = false;  // format 8 becomes 24
  bool stillOnly = false;   // animated kinds are refused (buttons)
};

// What a record takes over from a decoded file. The blocks are owned here
// until a commit takes them (and clears the pointers); the destructor frees
// what is left.
struct DecodedPicture {
  DecodedPicture() = default;
  DecodedPicture(const DecodedPicture&) = delete;
  DecodedPicture& operator=(const DecodedPicture&) = delete;
  ~DecodedPicture();

  int8_t format = 0;
  int w = 0, h = 0;
  uint8_t* pixels = nullptr;  // the record's own block when `reused`
  size_t pixelBytes = 0;
  bool reused = false;
  uint8_t* alpha = nullptr;          // formats -8 and 8; may be the record's own
  bool hasColours = false;    // formats -8 and 8: the file's colour table
  RGBQUAD colours[256];
  RGBQUAD* palette = nullptr;  // a new palette block when the record has none
  // The animated kinds.
  uint16_t frames = 0, seqCount = 0;
  uint8_t* seqTable = nullptr;
  uint32_t seqTableSize = 0;
  AbmLayerState* layers = nullptr;
  AbmPicture* pictures = nullptr;  // frames + seqCount - 1
};

enum class DecodeResult { kOk, kDamaged, kNoMemory };

// kNoMemory leaves errno as the failed allocation set it.
DecodeResult DecodePicture(const uint8_t* file, size_t size, const DecodeOptions& options, const CSpriteHead& old,
                           DecodedPicture* out);
