#include "platform/audio/audio_resample.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace plat {

namespace {

// Frames [from, n) one by one: the tails of the vector loops, and every
// frame where there are none. Output frame i reads the source at pos + i * step;
// `src` must hold the frame after every position read.
template <int C>
void AccumulatePlain(const int16_t* src, FramePos pos, FramePos step, int32_t gain, int32_t* acc, size_t from,
                     size_t n) {
  pos += from * step;
  for (size_t i = from; i < n; ++i, pos += step) {
    const int16_t* s = src + (pos >> 32) * C;
    const int32_t f = static_cast<int32_t>((pos >> 17) & 0x7FFF);  // 15 bits keep the product in range
    const int32_t l = s[0] + (((s[C] - s[0]) * f) >> 15);
    if constexpr (C == 2) {
      const int32_t r = s[1] + (((s[3] - s[1]) * f) >> 15);
      acc[2 * i] += (l * gain) >> 16;
      acc[2 * i + 1] += (r * gain) >> 16;
    } else {
      const int32_t v = (l * gain) >> 16;
      acc[2 * i] += v;
      acc[2 * i + 1] += v;
    }
  }
}

#if defined(__SSE2__)
// (v * gain) >> 16 for eight samples in 16 bits: with gain g below 32768 the
// high half of v * g, else that of v * (g - 65536) plus v (unity, 65536,
// being 0 plus v).
struct Gain16 {
  explicit Gain16(int32_t gain)
      : low(_mm_set1_epi16(static_cast<int16_t>(gain & 0xFFFF))),
        withSample(_mm_set1_epi16(gain >= 32768 ? -1 : 0)) {}
  __m128i operator()(__m128i v) const { return _mm_add_epi16(_mm_mulhi_epi16(v, low), _mm_and_si128(v, withSample)); }
  __m128i low, withSample;
};

// Adds the sign-extended 16-bit samples to eight 32-bit ones of the accumulator.
inline void AddSamples(int32_t* acc, __m128i v) {
  __m128i* a = reinterpret_cast<__m128i*>(acc);
  const __m128i lo = _mm_srai_epi32(_mm_unpacklo_epi16(v, v), 16), hi = _mm_srai_epi32(_mm_unpackhi_epi16(v, v), 16);
  _mm_storeu_si128(a, _mm_add_epi32(_mm_loadu_si128(a), lo));
  _mm_storeu_si128(a + 1, _mm_add_epi32(_mm_loadu_si128(a + 1), hi));
}

// The interpolation s0 + ((s1 - s0) f >> 15) as (s0 (32767 - f) + s1 f + s0) >> 15,
// one multiply-add of 16-bit pairs: a frame's sample beside its follower's
// (s0, s1), weighed by (32767 - f, f).
inline __m128i Lerp(__m128i pairs, __m128i weights) {
  const __m128i first = _mm_srai_epi32(_mm_slli_epi32(pairs, 16), 16);
  return _mm_srai_epi32(_mm_add_epi32(_mm_madd_epi16(pairs, weights), first), 15);
}

// Four frames a step.
template <int C>
size_t AccumulateVectors(const int16_t* src, FramePos pos, FramePos step, int32_t gain, int32_t* acc, size_t n) {
  if (gain < 0 || gain > 65536) return 0;  // the factor must fit the scheme above
  const Gain16 scale(gain);
  size_t i = 0;
  if (step == kOneFrame && (pos & (kOneFrame - 1)) == 0) {
    // Same rate, on a frame: the samples scaled as they are.
    const int16_t* s = src + (pos >> 32) * C;
    for (; i + 8 <= n; i += 8) {
      if constexpr (C == 2) {
        AddSamples(acc + 2 * i, scale(_mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 2 * i))));
        AddSamples(acc + 2 * i + 8, scale(_mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 2 * i + 8))));
      } else {
        const __m128i v = scale(_mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i)));
        AddSamples(acc + 2 * i, _mm_unpacklo_epi16(v, v));
        AddSamples(acc + 2 * i + 8, _mm_unpackhi_epi16(v, v));
      }
    }
    return i;
  }
  const uint32_t stepFraction = static_cast<uint32_t>(step);
  const uint32_t fraction = static_cast<uint32_t>(pos);
  __m128i fractions = _mm_setr_epi32(static_cast<int>(fraction), static_cast<int>(fraction + stepFraction),
                                     static_cast<int>(fraction + 2 * stepFraction),
                                     static_cast<int>(fraction + 3 * stepFraction));
  const __m128i fourSteps = _mm_set1_epi32(static_cast<int>(4 * stepFraction));
  const __m128i most = _mm_set1_epi32(32767);
  for (; i + 4 <= n; i += 4, pos += 4 * step) {
    const __m128i f = _mm_srli_epi32(fractions, 17);
    fractions = _mm_add_epi32(fractions, fourSteps);
    const __m128i weights = _mm_or_si128(_mm_sub_epi32(most, f), _mm_slli_epi32(f, 16));  // (32767 - f, f) a frame
    const auto at = [&](int k) { return src + ((pos + k * step) >> 32) * C; };
    if constexpr (C == 2) {
      // A frame and its follower, L0 R0 L1 R1, as the pairs L0 L1 R0 R1.
      const auto pairs = [](const int16_t* a, const int16_t* b) {
        const __m128i v = _mm_unpacklo_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(a)),
                                             _mm_loadl_epi64(reinterpret_cast<const __m128i*>(b)));
        return _mm_shufflehi_epi16(_mm_shufflelo_epi16(v, _MM_SHUFFLE(3, 1, 2, 0)), _MM_SHUFFLE(3, 1, 2, 0));
      };
      const __m128i v01 = Lerp(pairs(at(0), at(1)), _mm_unpacklo_epi32(weights, weights));
      const __m128i v23 = Lerp(pairs(at(2), at(3)), _mm_unpackhi_epi32(weights, weights));
      AddSamples(acc + 2 * i, scale(_mm_packs_epi32(v01, v23)));
    } else {
      // A sample beside its follower is already a pair.
      const auto pair = [](const int16_t* a) {
        int32_t v;
        std::memcpy(&v, a, 4);
        return v;
      };
      const __m128i v = Lerp(_mm_setr_epi32(pair(at(0)), pair(at(1)), pair(at(2)), pair(at(3))), weights);
      const __m128i scaled = scale(_mm_packs_epi32(v, v));
      AddSamples(acc + 2 * i, _mm_unpacklo_epi16(scaled, scaled));
    }
  }
  return i;
}
#else
template <int C>
size_t AccumulateVectors(const int16_t*, FramePos, FramePos, int32_t, int32_t*, size_t) {
  return 0;
}
#endif

template <int C>
void Accumulate(const int16_t* src, FramePos pos, FramePos step, int32_t gain, int32_t* acc, size_t n) {
  AccumulatePlain<C>(src, pos, step, gain, acc, AccumulateVectors<C>(src, pos, step, gain, acc, n), n);
}

void AccumulateChannels(const int16_t* src, int channels, FramePos pos, FramePos step, int32_t gain,
                        int32_t* acc, size_t n) {
  if (channels == 2) {
    Accumulate<2>(src, pos, step, gain, acc, n);
  } else {
    Accumulate<1>(src, pos, step, gain, acc, n);
  }
}

}  // namespace

FramePos ResampleStep(int sourceRate, int outputRate) {
  return (static_cast<FramePos>(sourceRate) << 32) / static_cast<FramePos>(outputRate);
}

uint64_t FramesUntil(FramePos pos, FramePos target, FramePos step) {
  return target <= pos ? 0 : (target - pos + step - 1) / step;
}

void AccumulateFrames(const int16_t* src, int channels, uint32_t frames, const int16_t* after,
                      FramePos pos, FramePos step, int32_t gain, int32_t* acc, size_t n) {
  if (n == 0 || frames == 0) return;
  // Positions before the last frame read their follower from `src` itself.
  const FramePos last = static_cast<FramePos>(frames - 1) << 32;
  const size_t inside = static_cast<size_t>(std::min<uint64_t>(n, FramesUntil(pos, last, step)));
  AccumulateChannels(src, channels, pos, step, gain, acc, inside);
  if (inside == n) return;
  // The rest lies on the last frame, interpolated toward `after`.
  int16_t pair[4];
  for (int c = 0; c < channels; ++c) {
    pair[c] = src[(frames - 1) * channels + c];
    pair[channels + c] = after[c];
  }
  AccumulateChannels(pair, channels, pos + inside * step - last, step, gain, acc + 2 * inside,
                     n - inside);
}

void SaturateInto(const int32_t* acc, int16_t* out, size_t samples) {
  size_t i = 0;
#if defined(__SSE2__)
  for (; i + 8 <= samples; i += 8) {
    const __m128i* a = reinterpret_cast<const __m128i*>(acc + i);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_packs_epi32(_mm_loadu_si128(a), _mm_loadu_si128(a + 1)));
  }
#endif
  for (; i < samples; ++i) {
    out[i] = static_cast<int16_t>(std::clamp(acc[i], int32_t{-32768}, int32_t{32767}));
  }
}

}  // namespace plat
