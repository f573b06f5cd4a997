// A run-length picture file (formats -8 and 32) held in memory, decoded into
// a new heap picture of the file's own size: the overlays' particle images
// and filter pictures.
#pragma once
#include <cstddef>
#include <cstdint>

#include "graphics/image/bitmap_loaders.h"

enum class RlePictureResult { kOk, kDamaged, kNoMemory };

// kOk with the picture in `out`; otherwise `out` is left as it was. The code
// is checked to be whole before any pixels are allocated, so a damaged header
// never asks for memory its data could not fill.
RlePictureResult MakeRlePicture(const uint8_t* file, size_t size, OwnedBuffer* out);
