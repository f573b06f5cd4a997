#include "graphics/effects/turned_runs.h"

#include <cstddef>
#include <cstdint>

#include "graphics/picture/pixel_colour.h"
#include "graphics/picture/pixel_colour_avx2.h"
#include "graphics/picture/pixel_colour_avx512.h"
#include "graphics/picture/pixel_vectors.h"

namespace {

// Pixels [k, n) one by one: the whole run where no vectors serve, the tails
// where they do.
template <TurnedInk kInk>
__attribute__((always_inline)) inline void DrawPixels(uint8_t* d, const TurnedRun& r, int k, const TurnedSource& g) {
  for (; k < r.n; ++k) {
    const int x = r.x0 + ((r.xs[k] + r.xr) >> 7), y = r.y0 + ((r.yr - r.ys[k]) >> 7);
    const bool inside =
        static_cast<unsigned>(x) < static_cast<unsigned>(g.w) && static_cast<unsigned>(y) < static_cast<unsigned>(g.h);
    uint8_t* p = d + 4 * static_cast<ptrdiff_t>(k);
    const uint8_t* s = inside ? g.first + (static_cast<ptrdiff_t>(y) * g.pitch + x) * 4 : nullptr;
    if constexpr (kInk == TurnedInk::kCopyOrBlack) {
      PutColour(p, s ? LoadPixel(s) : 0);
    } else if (s) {
      kInk == TurnedInk::kCopy ? CopyColour(p, s) : BlendColour(p, s);
    }
  }
}

template <TurnedInk kInk>
void RowPlain(uint8_t* d, const TurnedRun& r, const TurnedSource& g) {
  DrawPixels<kInk>(d, r, 0, g);
}

#if defined(__x86_64__) || defined(__i386__)
// Eight pixels a step: positions and the inside test in vectors, the source
// pixels fetched one by one (the processors' gathers are slower), the ink in
// vectors again. Outside pixels fetch the source's first pixel and drop it.
template <TurnedInk kInk>
__attribute__((target("avx2"), always_inline)) inline void RowAvx2(uint8_t* d, const TurnedRun& r,
                                                                   const TurnedSource& g) {
  const __m256i flip = _mm256_set1_epi32(INT32_MIN);
  const __m256i w = _mm256_set1_epi32(g.w ^ INT32_MIN), h = _mm256_set1_epi32(g.h ^ INT32_MIN);
  const __m256i x0 = _mm256_set1_epi32(r.x0), y0 = _mm256_set1_epi32(r.y0), pitch = _mm256_set1_epi32(g.pitch);
  const __m256i xr = _mm256_set1_epi32(r.xr), yr = _mm256_set1_epi32(r.yr);
  alignas(32) int32_t at[8];
  int k = 0;
  for (; k + 8 <= r.n; k += 8) {
    const __m256i xs = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(r.xs + k));
    const __m256i ys = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(r.ys + k));
    const __m256i x = _mm256_add_epi32(x0, _mm256_srai_epi32(_mm256_add_epi32(xs, xr), 7));
    const __m256i y = _mm256_add_epi32(y0, _mm256_srai_epi32(_mm256_sub_epi32(yr, ys), 7));
    const __m256i inside = _mm256_and_si256(_mm256_cmpgt_epi32(w, _mm256_xor_si256(x, flip)),
                                            _mm256_cmpgt_epi32(h, _mm256_xor_si256(y, flip)));
    uint8_t* p = d + 4 * static_cast<ptrdiff_t>(k);
    // Wholly outside: nothing to fetch, and but for the black nothing to draw.
    if (_mm256_testz_si256(inside, inside)) {
      if constexpr (kInk == TurnedInk::kCopyOrBlack) {
        const __m256i old = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), PutColours8(old, _mm256_setzero_si256()));
      }
      continue;
    }
    _mm256_store_si256(reinterpret_cast<__m256i*>(at),
                       _mm256_and_si256(inside, _mm256_add_epi32(_mm256_mullo_epi32(y, pitch), x)));
    // Read back from memory: one load an index, where moving each out of the
    // vector costs two (the empty statement keeps the compiler from it).
    asm("" : "+m"(at));
    const auto pixel = [&](int lane) {
      return static_cast<int>(LoadPixel(g.first + 4 * static_cast<ptrdiff_t>(at[lane])));
    };
    const __m256i s = _mm256_setr_epi32(pixel(0), pixel(1), pixel(2), pixel(3), pixel(4), pixel(5), pixel(6), pixel(7));
    const __m256i old = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
    __m256i ink;
    if constexpr (kInk == TurnedInk::kCopy) {
      ink = _mm256_blendv_epi8(old, PutColours8(old, s), inside);
    } else if constexpr (kInk == TurnedInk::kBlend) {
      ink = _mm256_blendv_epi8(old, BlendColours8(old, s), inside);
    } else {
      ink = PutColours8(old, _mm256_and_si256(s, inside));
    }
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), ink);
  }
  DrawPixels<kInk>(d, r, k, g);
}

// Sixteen pixels a step, as RowAvx2, the inside test in a mask and the
// source pixels gathered: with AVX-512 the gather beats the loads one by one.
template <TurnedInk kInk>
__attribute__((target("avx512f,avx512bw"), always_inline)) inline void RowAvx512(uint8_t* d, const TurnedRun& r,
                                                                                 const TurnedSource& g) {
  constexpr __mmask16 kAll = 0xFFFF;  // keeps the shifts off their wrappers' undefined operands
  const __m512i w = _mm512_set1_epi32(g.w), h = _mm512_set1_epi32(g.h);
  const __m512i x0 = _mm512_set1_epi32(r.x0), y0 = _mm512_set1_epi32(r.y0), pitch = _mm512_set1_epi32(g.pitch);
  const __m512i xr = _mm512_set1_epi32(r.xr), yr = _mm512_set1_epi32(r.yr);
  int k = 0;
  for (; k + 16 <= r.n; k += 16) {
    const __m512i xs = _mm512_loadu_si512(r.xs + k);
    const __m512i ys = _mm512_loadu_si512(r.ys + k);
    const __m512i x = _mm512_add_epi32(x0, _mm512_maskz_srai_epi32(kAll, _mm512_add_epi32(xs, xr), 7));
    const __m512i y = _mm512_add_epi32(y0, _mm512_maskz_srai_epi32(kAll, _mm512_sub_epi32(yr, ys), 7));
    const __mmask16 inside = _mm512_mask_cmplt_epu32_mask(_mm512_cmplt_epu32_mask(x, w), y, h);
    uint8_t* p = d + 4 * static_cast<ptrdiff_t>(k);
    // Wholly outside: nothing to fetch, and but for the black nothing to draw.
    if (inside == 0) {
      if constexpr (kInk == TurnedInk::kCopyOrBlack) {
        _mm512_storeu_si512(p, PutColours16(_mm512_loadu_si512(p), _mm512_setzero_si512()));
      }
      continue;
    }
    const __m512i at = _mm512_add_epi32(_mm512_mullo_epi32(y, pitch), x);
    const __m512i s = _mm512_mask_i32gather_epi32(_mm512_setzero_si512(), inside, at, g.first, 4);
    const __m512i old = _mm512_loadu_si512(p);
    __m512i ink;
    if constexpr (kInk == TurnedInk::kCopy) {
      ink = _mm512_mask_mov_epi32(old, inside, PutColours16(old, s));
    } else if constexpr (kInk == TurnedInk::kBlend) {
      ink = _mm512_mask_mov_epi32(old, inside, BlendColours16(old, s));
    } else {
      ink = PutColours16(old, _mm512_maskz_mov_epi32(inside, s));
    }
    _mm512_storeu_si512(p, ink);
  }
  DrawPixels<kInk>(d, r, k, g);
}
#endif

// The rows of a run, one after the other: each loop built for its width.
#define TURNED_ROWS(row) \
  TurnedRun each = r;    \
  for (int i = 0; i < r.rows; ++i, d += r.pitch, each.xr += r.xrStep, each.yr += r.yrStep) row(d, each, g)

template <TurnedInk kInk>
void LoopPlain(uint8_t* d, const TurnedRun& r, const TurnedSource& g) {
  TURNED_ROWS(RowPlain<kInk>);
}
#if defined(__x86_64__) || defined(__i386__)
template <TurnedInk kInk>
__attribute__((target("avx2"))) void LoopAvx2(uint8_t* d, const TurnedRun& r, const TurnedSource& g) {
  TURNED_ROWS(RowAvx2<kInk>);
}
template <TurnedInk kInk>
__attribute__((target("avx512f,avx512bw"))) void LoopAvx512(uint8_t* d, const TurnedRun& r, const TurnedSource& g) {
  TURNED_ROWS(RowAvx512<kInk>);
}
#else
template <TurnedInk kInk>
void LoopAvx2(uint8_t* d, const TurnedRun& r, const TurnedSource& g) {
  LoopPlain<kInk>(d, r, g);
}
template <TurnedInk kInk>
void LoopAvx512(uint8_t* d, const TurnedRun& r, const TurnedSource& g) {
  LoopPlain<kInk>(d, r, g);
}
#endif

#undef TURNED_ROWS

template <TurnedInk kInk>
auto LoopFor() {
  return LoopForPixelVectors(LoopPlain<kInk>, LoopAvx2<kInk>, LoopAvx512<kInk>);
}

}  // namespace

TurnedRunDrawer::TurnedRunDrawer(const CBuffer* source, TurnedInk ink)
    : m_Source{source->Pixel(0, 0), source->Width(), source->Height(), static_cast<int>(source->m_nStride / 4)},
      m_pLoop(ink == TurnedInk::kCopy    ? LoopFor<TurnedInk::kCopy>()
              : ink == TurnedInk::kBlend ? LoopFor<TurnedInk::kBlend>()
                                         : LoopFor<TurnedInk::kCopyOrBlack>()) {}
