// A running 64-bit digest of bytes, for telling whether some state is still
// what it was: word by word in FNV-1a's manner, the high bits folded down.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>

struct StateDigest {
  uint64_t h = 14695981039346656037ull;

  void Bytes(const void* p, size_t n) {
    const auto* b = static_cast<const uint8_t*>(p);
    for (; n >= 8; n -= 8, b += 8) {
      uint64_t word;
      std::memcpy(&word, b, 8);
      h = (h ^ word) * 1099511628211ull;
      h ^= h >> 29;
    }
    for (; n > 0; --n, ++b) h = (h ^ *b) * 1099511628211ull;
  }
  template <typename T>
  void Value(const T& v) {
    Bytes(&v, sizeof v);
  }
};
