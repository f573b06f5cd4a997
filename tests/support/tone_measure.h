// What a test hears in interleaved stereo: the pitch of the left channel
// from its rising zero crossings, and its level.
#pragma once
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

struct ToneHeard {
  double hz = 0;
  double rms = 0;
};

inline ToneHeard MeasureTone(const int16_t* stereo, size_t frames, int rate = 44100) {
  size_t first = 0, last = 0, crossings = 0;
  double square = 0;
  for (size_t i = 1; i < frames; ++i) {
    square += double(stereo[2 * i]) * stereo[2 * i];
    if (stereo[2 * (i - 1)] < 0 && stereo[2 * i] >= 0) {
      if (crossings == 0) first = i;
      last = i;
      ++crossings;
    }
  }
  ToneHeard t;
  if (crossings > 1) t.hz = double(crossings - 1) * rate / double(last - first);
  if (frames > 1) t.rms = std::sqrt(square / double(frames - 1));
  return t;
}

inline ToneHeard MeasureTone(const std::vector<int16_t>& stereo) {
  return MeasureTone(stereo.data(), stereo.size() / 2);
}
