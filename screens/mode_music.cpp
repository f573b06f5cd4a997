/*
 * Sets the music channel's level from a fade step and reports whether that channel holds a sound,
 * each while holding the channel's own lock.
 */
#include "screens/mode_music.h"

#include <algorithm>
#include <mutex>

#include "sound/sound.h"
#include "sound/sound_levels.h"

void SetMusicFadeLevel(int s) {
  // With a player level of 40 and s = 128, this gives 40 + 60 * 128 / 255 = 40 + 30 = 70; s = 255
  // would reach exactly 100.
  const int level = std::min(100, g_nBgmLevel + (100 - g_nBgmLevel) * s / 255);
  CSoundChannel& channel = g_Sound.m_aChannel[kChannelBgm];
  std::lock_guard<std::recursive_mutex> lock(channel.m_Lock);
  g_Sound.SetLevel(kChannelBgm, level);
}

bool IsMusicPlaying() {
  CSoundChannel& channel = g_Sound.m_aChannel[kChannelBgm];
  std::lock_guard<std::recursive_mutex> lock(channel.m_Lock);
  return channel.m_szName[0] != '\0';
}
