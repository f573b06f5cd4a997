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
