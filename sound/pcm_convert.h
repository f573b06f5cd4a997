// 16-bit PCM of one rate and channel count into another, for sources whose
// format differs from their channel's. Channels: mono is the mean of every
// channel, stereo duplicates mono and mixes more than two by side (Vorbis
// channel order). Rate: a band-limited converter (platform/audio/rate_converter.h),
// so sound above the lower rate's Nyquist frequency is filtered out rather
// than heard folded back; the output has the input's length and timing
// (ceil(input frames x to / from) frames once flushed). The state lives on
// from one call to the next, so output cut into pieces joins seamlessly, and
// so does a loop when the end of the input is not flushed before the rewind;
// the input not yet used waits inside the converter.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/audio/audio.h"
#include "platform/audio/rate_converter.h"

struct PcmConvert {
  plat::PcmFormat from;  // channels 1 to 255
  plat::PcmFormat to;    // channels 1 or 2
  std::vector<int16_t> input;  // interleaved input frames
  size_t at = 0, end = 0;      // the frames waiting: input[at, end) in samples
  std::vector<int16_t> mapped;  // input frames in the output's channels
  std::vector<int16_t> converted;  // output frames of the rate converter
  plat::RateConverter rate;     // started while the rates differ
  uint64_t fed = 0, made = 0;   // input frames taken and output frames given since the stream began
  bool flushed = false;         // the end of the input was flushed: a rewind starts afresh
  int16_t last[2] = {};         // the last output frame
};

// Bytes of input a converter takes at once.
constexpr size_t kPcmConvertInputBytes = 32768;

// A fresh conversion (allocates the input space once).
void ResetPcmConvert(PcmConvert* c, const plat::PcmFormat& from, const plat::PcmFormat& to);
// Another input format from here on; what waits and what the rate
// converter holds are dropped.
void ChangePcmInput(PcmConvert* c, const plat::PcmFormat& from);
// Drops the waiting input (a rewind). What the rate converter holds goes on
// before the new input, unless the end was flushed: then a fresh stream.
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
// At the end of the input: what the rate converter still holds, up to the
// input's length (the last frame held if it falls short). Safe to call
// again: once done it makes nothing.
size_t FlushPcm(PcmConvert* c, uint8_t* out, size_t frames);
