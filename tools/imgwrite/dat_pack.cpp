/*
 * Packs a file into the Huffman ".dat" form through huff::Encode.
 */
#include "tests/support/huff_encoder.h"
#include "tools/imgwrite/image_writer.h"

namespace imgw {

Bytes PackDat(const Bytes& file) { return huff::Encode(file); }

}  // namespace imgw
