#include <cstdint>

#include "sound/sound.h"
#include "sound/sound_levels.h"

int32_t ScaleVolume(int32_t v) {
  if (v == plat::kVolumeSilent) return plat::kVolumeSilent;
  return static_cast<int32_t>(static_cast<double>(v) * static_cast<double>(0.3f));
}

// Levels far outside 0..100 must not overflow the square.
int32_t LevelVolume(int level) {
  const int64_t square = static_cast<int64_t>(level) * level;
  return ScaleVolume(square > INT32_MAX ? INT32_MIN : static_cast<int32_t>(-square));
}

int KindLevel(int channel) {
  if (channel == kChannelBgm) return g_nBgmLevel;
  if (channel == kChannelVoice) return g_nVoiceLevel;
  return g_nSeLevel;
}

// The device takes every volume, clamped: there is no failure to report.
int32_t CSound::SetLevel(int channel, int level) {
  if (channel < 0 || channel >= kSoundChannels) return 0;
  CSoundChannel& ch = m_aChannel[channel];
  if (!ch.m_pBuffer) return 0;
  ch.m_nLevel = level;
  ch.m_pBuffer->SetVolume(LevelVolume(level));
  return 0;
}
