// HuffDecode on arbitrary bytes, bounded by both buffers; and the packer's
// output read back exactly.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "graphics/image/huffman.h"
#include "tests/support/huff_encoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Output room of at most 64 KB, taken from the stated size so that both
  // sides of the capacity check are reached.
  int64_t stated = HuffUnpackedSize(data, size);
  size_t cap = stated < 0 ? 16 : size_t(stated % 65536);
  std::vector<uint8_t> out(cap);
  int64_t got = HuffDecode(data, size, out.data(), out.size());
  if (got != kHuffDamaged && got != stated) std::abort();

  if (size <= 4096) {
    std::vector<uint8_t> packed = huff::Encode(data, size);
    std::vector<uint8_t> back(size);
    if (HuffDecode(packed.data(), packed.size(), back.data(), back.size()) != int64_t(size) ||
        (size && std::memcmp(back.data(), data, size) != 0))
      std::abort();
  }
  return 0;
}
