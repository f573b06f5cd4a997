// huffpack IN OUT: packs a file into the Huffman form the engine unpacks
// (".scr" scripts, ".dat" pictures).
#include <cstdio>
#include <vector>

#include "../tests/support/huff_encoder.h"
#include "graphics/image/huffman.h"
#include "platform/files/file.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: huffpack IN OUT\n");
    return 2;
  }
  std::vector<uint8_t> data;
  if (!plat::ReadWholeFile(argv[1], &data)) {
    std::fprintf(stderr, "huffpack: cannot read %s\n", argv[1]);
    return 1;
  }
  if (data.size() > 0xFFFFFFFFu) {
    std::fprintf(stderr, "huffpack: %s is too large\n", argv[1]);
    return 1;
  }
  std::vector<uint8_t> packed = huff::Encode(data);
  // The engine must read back exactly what went in.
  std::vector<uint8_t> check(data.size());
  if (HuffDecode(packed.data(), packed.size(), check.data(), check.size()) !=
          int64_t(data.size()) ||
      check != data) {
    std::fprintf(stderr, "huffpack: internal error: %s does not unpack again\n", argv[1]);
    return 1;
  }
  if (!plat::WriteFileAtomic(argv[2], packed.data(), packed.size())) {
    std::fprintf(stderr, "huffpack: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
