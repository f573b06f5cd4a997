// The inner loops of the mixer: 16-bit frames of one or two channels, read
// at a fixed-point position that moves by a fixed step per output frame,
// interpolated linearly between a frame and the next, scaled by a gain and
// added to a 32-bit stereo accumulator (mono goes to both sides).
#pragma once
#include <cstddef>
#include <cstdint>

namespace plat {

using FramePos = uint64_t;  // source frames in 32.32 fixed point
constexpr FramePos kOneFrame = FramePos{1} << 32;

// Source frames per output frame.
FramePos ResampleStep(int sourceRate, int outputRate);

// Output frames until a position moving by `step` reaches `target` (>= pos).
uint64_t FramesUntil(FramePos pos, FramePos target, FramePos step);

// Adds `n` output frames to `acc` (interleaved stereo). Output frame i is the
// source at pos + i * step; `src` holds `frames` frames, and the frame that
// follows the last one is `after` (the first for a loop, the last again for
// a hold). Every position read must lie below `frames`.
void AccumulateFrames(const int16_t* src, int channels, uint32_t frames, const int16_t* after,
                      FramePos pos, FramePos step, int32_t gain, int32_t* acc, size_t n);

// Saturates the accumulator into 16-bit samples.
void SaturateInto(const int32_t* acc, int16_t* out, size_t samples);

}  // namespace plat
