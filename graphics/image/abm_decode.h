// Decoding the animated ".abm" kinds, shared by the sprite loader and the
// gallery's frame images: the stacked frames of kinds 1 and 3, and the
// layered composition of kind 2 made once at load time.
#pragma once
#include <cstddef>
#include <cstdint>

#include "graphics/image/image_file.h"
#include "graphics/scene/sprite.h"

// Kinds 1 and 3: every frame (w x h, 4 bytes a pixel) into `out`, frame i at
// pixel i * w * h; kind 1's frame 0 is raw B, G, R with alpha 255. `out` holds
// nFrames * w * h * 4 bytes. False when a frame offset or code runs outside
// the file.
bool DecodeAbmFrames(const uint8_t* file, size_t size, const ImageHeader& header, uint8_t* out);

// Kind 2: `pictures` (nFrames + nSeqCount - 1 entries, zeroed) receives the
// frame pictures then the rest pictures of layers 1 ..; `layers` (nSeqCount
// entries, zeroed) each layer's rectangle, sequence length, position 0 and
// animate word. Pixels come from std::calloc. The base frames get their holes
// under the layers (layer 3 excepted); a layer no frame reaches stays empty.
// False when anything lies outside the file or the frames name more layers
// than there are; then nothing stays allocated.
bool DecodeAbmLayered(const uint8_t* file, size_t size, const ImageHeader& header, AbmPicture* pictures,
                      AbmLayerState* layers);
