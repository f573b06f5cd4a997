#include "graphics/effects/turned_runs.h"

#include <cstddef>
#include <cstdint>

#include "graphics/picture/pixel_colour.h"
#include "graphics/picture/pixel_colour_avx2.h"
#include "graphics/picture/pixel_vectors.h"

namespace {

struct SourceGrid {
  explicit SourceGrid(const CBuffer* source)
      : first(source->Pixel(0, 0)),
        w(source->Width()),
        h(source->Height()),
        pitch(static_cast<int>(source->m_nStride / 4)) {}
  const uint8_t* first;
  int w, h, pitch;
};

// The source index of each of n pixels from k, -1 outside the source: a pass
// of its own, so that it runs on vectors.
void SourceIndices(const TurnedRun& r, int k, int n, const SourceGrid& g, int32_t* at) {
  for (int i = 0; i < n; ++i) {
    const int x = r.x0 + ((r.xs[k + i] + r.xr) >> 7), y = r.y0 + ((r.yr - r.ys[k + i]) >> 7);
    const bool inside =
        static_cast<unsigned>(x) < static_cast<unsigned>(g.w) && static_cast<unsigned>(y) < static_cast<unsigned>(g.h);
    at[i] = inside ? y * g.pitch + x : -1;
  }
}

void DrawPlain(uint8_t* d, const TurnedRun& r, int k, const SourceGrid& g, TurnedInk ink) {
  constexpr int kChunk = 64;
  int32_t at[kChunk];
  for (; k < r.n; k += kChunk) {
    const int n = r.n - k < kChunk ? r.n - k : kChunk;
    SourceIndices(r, k, n, g, at);
    uint8_t* p = d + 4 * static_cast<ptrdiff_t>(k);
    for (int i = 0; i < n; ++i, p += 4) {
      const uint8_t* s = at[i] < 0 ? nullptr : g.first + static_cast<ptrdiff_t>(at[i]) * 4;
      if (ink == TurnedInk::kCopyOrBlack) {
        PutColour(p, s ? LoadPixel(s) : 0);
      } else if (s) {
        ink == TurnedInk::kCopy ? CopyColour(p, s) : BlendColour(p, s);
      }
    }
  }
}

#if defined(__x86_64__) || defined(__i386__)
// Eight pixels a step: positions and the inside test in vectors, the source
// pixels fetched one by one (the processors' gathers are slower), the ink in
// vectors again. Outside pixels fetch the source's first pixel and drop it.
template <TurnedInk kInk>
__attribute__((target("avx2"))) int DrawAvx2(uint8_t* d, const TurnedRun& r, const SourceGrid& g) {
  const __m256i flip = _mm256_set1_epi32(INT32_MIN);
  const __m256i w = _mm256_set1_epi32(g.w ^ INT32_MIN), h = _mm256_set1_epi32(g.h ^ INT32_MIN);
  const __m256i x0 = _mm256_set1_epi32(r.x0), y0 = _mm256_set1_epi32(r.y0), pitch = _mm256_set1_epi32(g.pitch);
  const __m256i xr = _mm256_set1_epi32(r.xr), yr = _mm256_set1_epi32(r.yr);
  alignas(32) int32_t at[8];
  int k = 0;
  for (; k + 8 <= r.n; k += 8, d += 32) {
    const __m256i xs = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(r.xs + k));
    const __m256i ys = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(r.ys + k));
    const __m256i x = _mm256_add_epi32(x0, _mm256_srai_epi32(_mm256_add_epi32(xs, xr), 7));
    const __m256i y = _mm256_add_epi32(y0, _mm256_srai_epi32(_mm256_sub_epi32(yr, ys), 7));
    const __m256i inside = _mm256_and_si256(_mm256_cmpgt_epi32(w, _mm256_xor_si256(x, flip)),
                                            _mm256_cmpgt_epi32(h, _mm256_xor_si256(y, flip)));
    _mm256_store_si256(reinterpret_cast<__m256i*>(at),
                       _mm256_and_si256(inside, _mm256_add_epi32(_mm256_mullo_epi32(y, pitch), x)));
    // Read back from memory: one load an index, where moving each out of the
    // vector costs two.
    const volatile int32_t* i = at;
    const auto pixel = [&](int lane) {
      return static_cast<int>(LoadPixel(g.first + 4 * static_cast<ptrdiff_t>(i[lane])));
    };
    const __m256i s = _mm256_setr_epi32(pixel(0), pixel(1), pixel(2), pixel(3), pixel(4), pixel(5), pixel(6), pixel(7));
    const __m256i old = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(d));
    __m256i ink;
    if constexpr (kInk == TurnedInk::kCopy) {
      ink = _mm256_blendv_epi8(old, PutColours8(old, s), inside);
    } else if constexpr (kInk == TurnedInk::kBlend) {
      ink = _mm256_blendv_epi8(old, BlendColours8(old, s), inside);
    } else {
      ink = PutColours8(old, _mm256_and_si256(s, inside));
    }
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(d), ink);
  }
  return k;
}
#endif

}  // namespace

void DrawTurnedRun(uint8_t* d, const TurnedRun& run, const CBuffer* source, TurnedInk ink) {
  const SourceGrid grid(source);
  int k = 0;
#if defined(__x86_64__) || defined(__i386__)
  if (PixelVectorsInUse() >= PixelVectors::kAvx2) {
    switch (ink) {
      case TurnedInk::kCopy: k = DrawAvx2<TurnedInk::kCopy>(d, run, grid); break;
      case TurnedInk::kBlend: k = DrawAvx2<TurnedInk::kBlend>(d, run, grid); break;
      case TurnedInk::kCopyOrBlack: k = DrawAvx2<TurnedInk::kCopyOrBlack>(d, run, grid); break;
    }
  }
#endif
  DrawPlain(d, run, k, grid, ink);
}
