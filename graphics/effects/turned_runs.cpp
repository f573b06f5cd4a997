#include "graphics/effects/turned_runs.h"

#include <algorithm>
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
// The pixels [lo, hi) of a run whose source lies inside the picture: x and y
// each move one way along a run, so these lie together.
struct Stretch {
  int lo, hi;
};

// The first k of [0, n) where pred holds, pred false then true along k; in
// halving steps without branches, which the processor could not foresee.
template <class Pred>
inline int FirstWhere(int n, Pred pred) {
  int first = 0;
  for (int count = n; count > 0;) {
    const int half = count >> 1;
    const bool at = pred(first + half);
    first = at ? first : first + half + 1;
    count = at ? half : count - half - 1;
  }
  return first;
}

inline Stretch InsideStretch(const TurnedRun& r, const TurnedSource& g) {
  if (r.n <= 0) return {0, 0};
  const auto x = [&](int k) { return r.x0 + ((r.xs[k] + r.xr) >> 7); };
  const auto y = [&](int k) { return r.y0 + ((r.yr - r.ys[k]) >> 7); };
  const auto in = [&](int k) {
    return static_cast<unsigned>(x(k)) < static_cast<unsigned>(g.w) &&
           static_cast<unsigned>(y(k)) < static_cast<unsigned>(g.h);
  };
  // Most runs lie inside from end to end.
  if (in(0) && in(r.n - 1)) return {0, r.n};
  const bool rightward = r.xs[0] <= r.xs[r.n - 1], downward = r.ys[0] >= r.ys[r.n - 1];
  // Past the edge the run enters by, then past the one it leaves by.
  const int lo = FirstWhere(r.n, [&](int k) {
    return (rightward ? x(k) >= 0 : x(k) < g.w) & (downward ? y(k) >= 0 : y(k) < g.h);
  });
  const int hi = FirstWhere(r.n, [&](int k) {
    return (rightward ? x(k) >= g.w : x(k) < 0) | (downward ? y(k) >= g.h : y(k) < 0);
  });
  return {lo, hi > lo ? hi : lo};
}

// The colour of pixels [k, n) black.
__attribute__((target("avx2"), always_inline)) inline void BlackenAvx2(uint8_t* d, int k, int n) {
  for (; k + 8 <= n; k += 8) {
    uint8_t* p = d + 4 * static_cast<ptrdiff_t>(k);
    const __m256i old = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), PutColours8(old, _mm256_setzero_si256()));
  }
  for (; k < n; ++k) PutColour(d + 4 * static_cast<ptrdiff_t>(k), 0);
}

// Eight pixels a step: positions and the inside test in vectors, the source
// pixels fetched one by one (the processors' gathers are slower), the ink in
// vectors again. Outside pixels fetch the source's first pixel and drop it.
// For steep turns, whose runs cross a source row at every pixel or two.
template <TurnedInk kInk>
__attribute__((target("avx2"), always_inline)) inline void RowAvx2Masked(uint8_t* d, const TurnedRun& r,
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

// For the other turns: only the stretch whose source lies inside is turned
// (the black beside it put without looking), so no step tests its pixels.
// Eight pixels a step: the source places of a block of steps first, into
// memory, then each step's pixels loaded one by one, broadcast and blended
// into one vector (on Zen 3 cheaper than the gather, than inserting them and
// than taking the places out of the vectors), and the ink.
template <TurnedInk kInk>
__attribute__((target("avx2"), always_inline)) inline void RowAvx2Stretch(uint8_t* d, const TurnedRun& r,
                                                                          const TurnedSource& g) {
  const Stretch inside = InsideStretch(r, g);
  if constexpr (kInk == TurnedInk::kCopyOrBlack) {
    BlackenAvx2(d, 0, inside.lo);
    BlackenAvx2(d, inside.hi, r.n);
  }
  // x0 and y0 go into the row's shares, in 32 bits that may wrap: for the
  // pixels inside, the sums lie in the picture, so they come out whole.
  const auto shifted = [](int32_t share, int whole) {
    return static_cast<int>(static_cast<uint32_t>(share) + (static_cast<uint32_t>(whole) << 7));
  };
  const __m256i xr = _mm256_set1_epi32(shifted(r.xr, r.x0)), yr = _mm256_set1_epi32(shifted(r.yr, r.y0));
  const __m256i pitch = _mm256_set1_epi32(g.pitch);
  const uint32_t* first = reinterpret_cast<const uint32_t*>(g.first);
  const __m256i lane = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
  constexpr int kBlock = 64;
  alignas(32) int32_t at[kBlock];
  int k = inside.lo;
  while (k < inside.hi) {
    // The stretch's last step may be part of one, its other pixels left as
    // they are, where the run's tables go on for a whole step; else its
    // pixels go one by one.
    int m = std::min(kBlock, (inside.hi - k) & ~7);
    if (m < kBlock && k + m < inside.hi && k + m + 8 <= r.n) m += 8;
    if (m == 0) break;
    for (int j = 0; j < m; j += 8) {
      const __m256i xs = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(r.xs + k + j));
      const __m256i ys = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(r.ys + k + j));
      const __m256i x = _mm256_srai_epi32(_mm256_add_epi32(xs, xr), 7);
      const __m256i y = _mm256_srai_epi32(_mm256_sub_epi32(yr, ys), 7);
      _mm256_store_si256(reinterpret_cast<__m256i*>(at + j), _mm256_add_epi32(_mm256_mullo_epi32(y, pitch), x));
    }
    // A part step's other pixels read the first one.
    if (k + m > inside.hi) {
      __m256i* last = reinterpret_cast<__m256i*>(at + m - 8);
      const __m256i drawn = _mm256_cmpgt_epi32(_mm256_set1_epi32(inside.hi - k - m + 8), lane);
      _mm256_store_si256(last, _mm256_and_si256(drawn, _mm256_load_si256(last)));
    }
    // The stores above are what the loads below read (the empty statement
    // says so to the compiler, which would otherwise keep the vectors).
    asm("" : "+m"(at));
    for (int j = 0; j < m; j += 8) {
      const int32_t* a = at + j;
#define TURNED_PIXEL(lane) _mm256_set1_epi32(static_cast<int>(first[a[lane]]))
      const __m256i p01 = _mm256_blend_epi32(TURNED_PIXEL(0), TURNED_PIXEL(1), 0xAA);
      const __m256i p23 = _mm256_blend_epi32(TURNED_PIXEL(2), TURNED_PIXEL(3), 0xAA);
      const __m256i p45 = _mm256_blend_epi32(TURNED_PIXEL(4), TURNED_PIXEL(5), 0xAA);
      const __m256i p67 = _mm256_blend_epi32(TURNED_PIXEL(6), TURNED_PIXEL(7), 0xAA);
#undef TURNED_PIXEL
      const __m256i s =
          _mm256_blend_epi32(_mm256_blend_epi32(p01, p23, 0x0C), _mm256_blend_epi32(p45, p67, 0xC0), 0xF0);
      uint8_t* p = d + 4 * static_cast<ptrdiff_t>(k + j);
      const __m256i old = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
      __m256i ink = kInk == TurnedInk::kBlend ? BlendColours8(old, s) : PutColours8(old, s);
      if (k + j + 8 > inside.hi)
        ink = _mm256_blendv_epi8(old, ink, _mm256_cmpgt_epi32(_mm256_set1_epi32(inside.hi - k - j), lane));
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), ink);
    }
    k += m;
  }
  TurnedRun rest = r;
  rest.n = inside.hi;
  DrawPixels<kInk>(d, rest, k, g);
}

// Sixteen pixels a step, as RowAvx2Masked, the inside test in a mask and the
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
template <TurnedInk kInk, bool kSteep>
__attribute__((target("avx2"))) void LoopAvx2(uint8_t* d, const TurnedRun& r, const TurnedSource& g) {
  if constexpr (kSteep) {
    TURNED_ROWS(RowAvx2Masked<kInk>);
  } else {
    TURNED_ROWS(RowAvx2Stretch<kInk>);
  }
}
template <TurnedInk kInk>
__attribute__((target("avx512f,avx512bw"))) void LoopAvx512(uint8_t* d, const TurnedRun& r, const TurnedSource& g) {
  TURNED_ROWS(RowAvx512<kInk>);
}
#else
template <TurnedInk kInk, bool kSteep>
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
auto LoopFor(bool steep) {
  return LoopForPixelVectors(LoopPlain<kInk>, steep ? LoopAvx2<kInk, true> : LoopAvx2<kInk, false>,
                             LoopAvx512<kInk>);
}

}  // namespace

TurnedRunDrawer::TurnedRunDrawer(const CBuffer* source, TurnedInk ink, bool steep)
    : m_Source{source->Pixel(0, 0), source->Width(), source->Height(), static_cast<int>(source->m_nStride / 4)},
      m_pLoop(ink == TurnedInk::kCopy    ? LoopFor<TurnedInk::kCopy>(steep)
              : ink == TurnedInk::kBlend ? LoopFor<TurnedInk::kBlend>(steep)
                                         : LoopFor<TurnedInk::kCopyOrBlack>(steep)),
      // The AVX2 loop of the other turns finds each run's inside stretch
      // first, a cost that long runs share out: there whole rows, eight at a
      // time, measured fastest on Zen 3 (64 x 16 tiles a tenth slower).
      m_Tiles(steep ? TurnedTiles{64, 16}
                    : LoopForPixelVectors(TurnedTiles{64, 16}, TurnedTiles{kWholeRows, 8}, TurnedTiles{64, 16})) {}
