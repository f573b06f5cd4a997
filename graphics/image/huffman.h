// Unpacking of the program's static Huffman form (".scr" scripts, ".dat"
// pictures): a 32-bit little-endian unpacked size, then one MSB-first bit
// stream holding the code tree in pre-order and the codes of the bytes.
#pragma once
#include <cstddef>
#include <cstdint>

// What HuffDecode answers for a stream that cannot be unpacked: shorter than
// its tree and codes need, or stating more bytes than the output holds.
constexpr int64_t kHuffDamaged = -1;

// Unpacks `packed` (its `packedLen` bytes) into `out` (room for `outCap`
// bytes). Returns the unpacked size, 0 when the stream states 0 (nothing is
// written), or kHuffDamaged. Never reads or writes outside the two buffers;
// after a failure the output's contents are unspecified.
int64_t HuffDecode(const void* packed, size_t packedLen, void* out, size_t outCap);

// The unpacked size a stream states, or kHuffDamaged when it has no header.
int64_t HuffUnpackedSize(const void* packed, size_t packedLen);
