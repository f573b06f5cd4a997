#include "platform/audio/audio_gain.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/audio.h"

namespace plat {

int32_t ClampVolume(int32_t volume) { return std::clamp(volume, kVolumeSilent, int32_t{0}); }

int32_t VolumeToGain(int32_t volume) {
  const int32_t v = ClampVolume(volume);
  // -100 dB would still be a factor of 1/65536 (one step of 16.16): silent is silent.
  if (v == kVolumeSilent) return 0;
  return static_cast<int32_t>(std::lround(kUnityGain * std::pow(10.0, v / 2000.0)));
}

}  // namespace plat
