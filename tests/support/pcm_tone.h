// Test signals: interleaved 16-bit frames of a tone per channel (each channel
// a pitch of its own, so a swapped or lost channel shows), with a slow swell.
#pragma once
#include <cmath>
#include <cstdint>
#include <vector>

inline std::vector<int16_t> PcmTone(int channels, int rate, size_t frames) {
  std::vector<int16_t> out(frames * channels);
  for (size_t i = 0; i < frames; ++i) {
    const double t = double(i) / rate;
    const double swell = 0.5 + 0.4 * std::sin(2 * M_PI * 1.5 * t);
    for (int c = 0; c < channels; ++c)
      out[i * channels + c] = static_cast<int16_t>(12000 * swell * std::sin(2 * M_PI * (220.0 + 110.0 * c) * t));
  }
  return out;
}
