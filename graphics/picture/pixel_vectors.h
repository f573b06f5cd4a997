// Which vector width the pixel loops run on. Every width gives the same bytes;
// the widest the processor has runs, unless a test holds the loops narrower.
#pragma once

enum class PixelVectors { kSse2, kAvx2, kAvx512 };

// The processor runs loops of this width (AVX-512 meaning its byte and word
// instructions as well).
bool HasPixelVectors(PixelVectors v);
// The width the loops take now.
PixelVectors PixelVectorsInUse();
// For the tests: no loop wider than `v` until it is called again.
void CapPixelVectors(PixelVectors v);

// A loop written once with the compiler's vector types is built for each
// width with these attributes (on other processors all three are the same).
#if defined(__x86_64__) || defined(__i386__)
#define PIXEL_LOOP_AVX2 __attribute__((target("avx2")))
#define PIXEL_LOOP_AVX512 __attribute__((target("avx512f,avx512bw")))
#else
#define PIXEL_LOOP_AVX2
#define PIXEL_LOOP_AVX512
#endif

// The build of a loop for the width in use.
template <class F>
F LoopForPixelVectors(F sse2, F avx2, F avx512) {
  switch (PixelVectorsInUse()) {
    case PixelVectors::kAvx512: return avx512;
    case PixelVectors::kAvx2: return avx2;
    case PixelVectors::kSse2: break;
  }
  return sse2;
}
