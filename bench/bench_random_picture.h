// A 1024 x 600 picture of random bytes for the picture kernels' benchmarks,
// with its own MMX switch (0 until a benchmark sets it).
#pragma once
#include <cstdint>
#include <random>

#include "graphics/picture/buffer.h"

namespace bench_pictures {

constexpr int kW = 1024;
constexpr int kH = 600;
constexpr int64_t kBytes = int64_t{kW} * kH * 4;

struct Picture {
  explicit Picture(uint32_t seed) {
    buffer.Create(CBuffer::kModeHeap, kW, kH, &mmx);
    std::mt19937 rng(seed);
    for (int64_t i = 0; i < kBytes; ++i) buffer.m_pBits[i] = static_cast<uint8_t>(rng());
  }
  ~Picture() { buffer.Destroy(); }
  int mmx = 0;
  CBuffer buffer;
};

}  // namespace bench_pictures
