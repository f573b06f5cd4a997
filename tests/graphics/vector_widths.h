// Runs a check once on each vector width the processor has, the pixel loops
// held to that width meanwhile.
#pragma once
#include <gtest/gtest.h>

#include "graphics/picture/pixel_vectors.h"

template <class F>
void OnEveryVectorWidth(F check) {
  struct Hold {
    explicit Hold(PixelVectors v) { CapPixelVectors(v); }
    ~Hold() { CapPixelVectors(PixelVectors::kAvx512); }
  };
  for (PixelVectors v : {PixelVectors::kSse2, PixelVectors::kAvx2, PixelVectors::kAvx512}) {
    if (!HasPixelVectors(v)) continue;
    SCOPED_TRACE(testing::Message() << "vector width " << static_cast<int>(v));
    Hold hold(v);
    check();
  }
}
