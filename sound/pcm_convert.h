// 16-bit PCM of one rate and channel count into another, for sources whose
// format differs from their channel's. Channels: mono is the mean of every
// channel, stereo duplicates mono and mixes more than two by side (Vorbis
// channel order). Rate: linear interpolation between neighbouring input
// frames, exact in integers. The state lives on from one call to the next,
// so output cut into pieces (or a source rewound for a loop) joins without a
// click; the input not yet used waits inside the converter.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/audio.h"

struct PcmConvert {
  plat::PcmFormat from;  // channels 1 to 255
  plat::PcmFormat to;    // channels 1 or 2
  std::vector<int16_t> input;  // interleaved input frames
  size_t at = 0, end = 0;      // the frames waiting: input[at, end) in samples
  bool primed = false;         // `last` holds a frame
  int32_t last[2] = {};
  // Where the next output frame lies past `last`, in 1/to.rate of an input
  // frame: below to.rate it lies before the next input frame.
  int64_t phase = 0;
};

// Bytes of input a converter takes at once.
constexpr size_t kPcmConvertInputBytes = 32768;

// A fresh conversion (allocates the input space once).
void ResetPcmConvert(PcmConvert* c, const plat::PcmFormat& from, const plat::PcmFormat& to);
// Another input format from here on; what waits and the position are dropped.
void ChangePcmInput(PcmConvert* c, const plat::PcmFormat& from);
// Drops the waiting input (a rewind); the position and last frame stay.
void DropPcmInput(PcmConvert* c);

inline bool SamePcmFormat(const plat::PcmFormat& a, const plat::PcmFormat& b) {
  return a.rate == b.rate && a.channels == b.channels;
}
inline bool HasPcmInput(const PcmConvert& c) { return c.at < c.end; }

// The space for new input while none waits: kPcmConvertInputBytes. Fill it
// and call AddPcmInput with the bytes written (cut to whole frames).
int16_t* PcmInputSpace(PcmConvert* c);
void AddPcmInput(PcmConvert* c, size_t bytes);

// Converts waiting input into up to `frames` output frames at `out` (any
// alignment, little-endian); the frames made.
size_t ConvertPcm(PcmConvert* c, uint8_t* out, size_t frames);
// At the end of the input: holds the last frame up to where the next input
// frame would have been, so the output has the input's length. Safe to call
// again: once done it makes nothing.
size_t FlushPcm(PcmConvert* c, uint8_t* out, size_t frames);
