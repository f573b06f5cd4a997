/*
 * Mixes 16-bit mono or stereo frames into a stereo 32-bit accumulator at any rate. Positions are
 * 32.32 fixed point: the high half picks the frame, the low half interpolates linearly toward the
 * next one. AccumulateFrames splits the span at the last frame so that frame's follower comes from
 * a separate pointer. SaturateInto clamps the sums back to 16 bits.
 */
#include "platform/audio_resample.h"

#include <algorithm>

namespace plat {

namespace {

// `src` must hold the frame after every position read.
template <int C>
void Accumulate(const int16_t* src, FramePos pos, FramePos step, int32_t gain, int32_t* acc,
                size_t n) {
  if (step == kOneFrame && (pos & (kOneFrame - 1)) == 0) {
    // Same rate, on a frame: a straight scaled copy.
    const int16_t* s = src + (pos >> 32) * C;
    // Gain scales by gain/65536, so 65536 leaves a sample unchanged; mono goes to both output
    // channels.
    for (size_t i = 0; i < n; ++i) {
      if constexpr (C == 2) {
        acc[2 * i] += (s[2 * i] * gain) >> 16;
        acc[2 * i + 1] += (s[2 * i + 1] * gain) >> 16;
      } else {
        const int32_t v = (s[i] * gain) >> 16;
        acc[2 * i] += v;
        acc[2 * i + 1] += v;
      }
    }
    return;
  }
  for (size_t i = 0; i < n; ++i, pos += step) {
    const int16_t* s = src + (pos >> 32) * C;
    const int32_t f = static_cast<int32_t>((pos >> 17) & 0x7FFF);  // 15 bits keep the product in range
    // A fraction of one half gives f = 16384; with s[0] = 100 and s[C] = 200 this is 100 +
    // (100*16384 >> 15) = 150.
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
  // Rounds up: from 0 toward 10 frames at steps of 1.5, positions 0 through 9 lie before the
  // target, so 7.
  return target <= pos ? 0 : (target - pos + step - 1) / step;
}

void AccumulateFrames(const int16_t* src, int channels, uint32_t frames, const int16_t* after,
                      FramePos pos, FramePos step, int32_t gain, int32_t* acc, size_t n) {
  if (n == 0 || frames == 0) return;
  // Positions before the last frame read their follower from `src` itself.
  const FramePos last = static_cast<FramePos>(frames - 1) << 32;
  // With 3 frames, pos 0 and step 0.5, the 4 positions 0 to 1.5 read within src; the rest start at
  // 2.0.
  const size_t inside = static_cast<size_t>(std::min<uint64_t>(n, FramesUntil(pos, last, step)));
  AccumulateChannels(src, channels, pos, step, gain, acc, inside);
  if (inside == n) return;
  // The rest lies on the last frame, interpolated toward `after`.
  int16_t pair[4];
  for (int c = 0; c < channels; ++c) {
    pair[c] = src[(frames - 1) * channels + c];
    pair[channels + c] = after[c];
  }
  // The rest are rebased onto the two-frame pair, so they must stay under one frame past the last
  // one, as MixStreamVoice's cap keeps them.
  AccumulateChannels(pair, channels, pos + inside * step - last, step, gain, acc + 2 * inside,
                     n - inside);
}

void SaturateInto(const int32_t* acc, int16_t* out, size_t samples) {
  for (size_t i = 0; i < samples; ++i) {
    out[i] = static_cast<int16_t>(std::clamp(acc[i], int32_t{-32768}, int32_t{32767}));
  }
}

}  // namespace plat
