/*
 * Works out once, through a function-local static, the widest pixel-vector width the processor
 * supports, and lets a test cap it through a relaxed atomic. The width in use is the smaller of
 * the two, which works because the enumerators run from narrow to wide.
 */
#include "graphics/picture/pixel_vectors.h"

#include <atomic>

namespace {

bool Supported(PixelVectors v) {
#if defined(__x86_64__) || defined(__i386__)
  __builtin_cpu_init();  // may run from a static initialiser, before the library's own
  switch (v) {
    case PixelVectors::kSse2: return true;
    case PixelVectors::kAvx2: return __builtin_cpu_supports("avx2");
    case PixelVectors::kAvx512: return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw");
  }
#endif
  return v == PixelVectors::kSse2;
}

PixelVectors Widest() {
  for (PixelVectors v : {PixelVectors::kAvx512, PixelVectors::kAvx2})
    if (Supported(v)) return v;
  return PixelVectors::kSse2;
}

// Starts at the widest width, so with no cap the processor's own widest is used.
std::atomic<PixelVectors> s_Cap{PixelVectors::kAvx512};

}  // namespace

bool HasPixelVectors(PixelVectors v) {
  static const PixelVectors widest = Widest();
  return v <= widest;
}

PixelVectors PixelVectorsInUse() {
  static const PixelVectors widest = Widest();
  const PixelVectors cap = s_Cap.load(std::memory_order_relaxed);
  return cap < widest ? cap : widest;
}

void CapPixelVectors(PixelVectors v) { s_Cap.store(v, std::memory_order_relaxed); }
