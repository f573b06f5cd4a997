// Writers of every picture form the engine reads: plain BMPs (8 and 24 bit,
// both row orders), the run-length ".abm" forms (-8 indexed, 32 true colour),
// the animated kinds 1 to 3 and Huffman-packed ".dat". Used by tools/imgpack
// and by the tests, which make their fixtures with the same code.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace imgw {

using Bytes = std::vector<uint8_t>;

// 32-bit pixels, bytes B, G, R, A, rows top-down without padding.
struct Picture {
  int w = 0, h = 0;
  Bytes bgra;
};

struct PaletteEntry {
  uint8_t b = 0, g = 0, r = 0, reserved = 0;
};

// One index and one alpha byte per pixel, rows top-down; 256 colours.
struct Indexed {
  int w = 0, h = 0;
  Bytes index, alpha;
  std::array<PaletteEntry, 256> palette{};
};

// A sequence of an animated kind: its mode byte and frame indices.
struct Sequence {
  uint8_t mode = 0;
  std::vector<uint16_t> frames;
};

// A frame of the layered kind 2: its place in the picture, its pixels and its
// layer byte (a change from the previous frame's starts the next layer).
struct LayerFrame {
  int x = 0, y = 0;
  Picture picture;
  uint8_t layer = 0;
};

// The run-length codes alone: the channel code writes B, G, R of each pixel
// with the pixel's alpha carried by the code of its third byte; the index
// code one index with its alpha per pixel. Both write the shortest code there
// is, with runs of at most 255. Neither code can give alpha 0 to anything but
// zeros, so a fully transparent pixel is written as B, G, R 0 (index 0): it
// reads back as 0, 0, 0, 0. Empty when the picture's bytes do not match its
// size.
Bytes EncodeChannelRle(const Picture& picture);
Bytes EncodeIndexRle(const Indexed& picture);

// The engine's readers of plain bitmaps take top-down rows in two ways: the
// sprite loader and the gallery's picture decoder one after another, the
// screens' bitmap loader (their backgrounds and parts, the text cells) and a
// packed DIB padded to 4 bytes. Bottom-up rows every reader takes padded.
enum class TopDownRows { kForScreens, kForSprites };

// Whole files; empty when a picture's bytes do not match its size, the
// frames of kind 1 or 3 are none or not all of one size, or there are more
// than 65535 frames, sequences or entries of a sequence. bottomUp: bitmap
// rows stored last first (a positive height), else first row first (a
// negative height), as `rows` says. The ".abm" forms are top-down, with a
// negative height; the bit count is the format as a 16-bit number (-8 is
// 0xFFF8); the animated kinds' bfOffBits is their first frame, and the fields
// the loader does not read are 0.
Bytes WriteBmp24(const Picture& picture, bool bottomUp, TopDownRows rows = TopDownRows::kForScreens);
Bytes WriteBmp8(const Indexed& picture, bool bottomUp, TopDownRows rows = TopDownRows::kForScreens);
Bytes WriteAbmIndexed(const Indexed& picture);  // format -8
Bytes WriteAbm32(const Picture& picture);       // format 32
// Kind 1: frame 0 raw (B, G, R), the later ones coded; kind 3: all coded.
// Every frame has the size of frame 0.
Bytes WriteAbmKind1(const std::vector<Picture>& frames, const std::vector<Sequence>& sequences);
Bytes WriteAbmKind3(const std::vector<Picture>& frames, const std::vector<Sequence>& sequences);
// Kind 2 of a w x h picture; sequence l drives layer l.
Bytes WriteAbmKind2(int w, int h, const std::vector<LayerFrame>& frames, const std::vector<Sequence>& sequences);
// The Huffman form of a ".dat" (tests/support/huff_encoder.h).
Bytes PackDat(const Bytes& file);

}  // namespace imgw
