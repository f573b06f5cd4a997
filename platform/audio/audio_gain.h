// The loudness curve of the sound device: a volume in hundredths of a
// decibel as a fixed-point factor the mixer multiplies samples by.
#pragma once
#include <cstdint>

namespace plat {

constexpr int32_t kUnityGain = 1 << 16;

// 10^(volume / 2000) in 16.16 fixed point; kVolumeSilent and below are 0,
// above 0 is clamped to unity.
int32_t VolumeToGain(int32_t volume);

// The volume as the device keeps it: kVolumeSilent..0.
int32_t ClampVolume(int32_t volume);

}  // namespace plat
