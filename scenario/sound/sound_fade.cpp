#include "scenario/sound/sound_fade.h"

#include <algorithm>
#include <mutex>

#include "frame/app_frame.h"
#include "scenario/message/msg_system.h"
#include "scenario/message/pending.h"
#include "scenario/saved/settings.h"
#include "scenario/sound/play_by_kind.h"
#include "sound/sound_levels.h"

int g_abFading[kSoundChannels];
uint32_t g_adwFadeStart[kSoundChannels];
int g_anFadeTime[kSoundChannels];
int g_anFadeDelta[kSoundChannels];

namespace {

constexpr int kDefaultFadeTime = 1200;

// The channels whose level the ducking lowered, so that switching ducking off
// during a voice still gives them their level back.
bool s_abDucked[kSoundChannels];

// A channel whose sound has ended is muted by its thread and loops its last
// half until it is stopped: no level may make that heard.
bool Ended(int channel) { return g_Sound.m_aChannel[channel].m_bEndPosted != 0; }

// The level set on the buffer and stored; nothing without a buffer.
void ApplyLevel(int channel, int level) {
  CSoundChannel& ch = g_Sound.m_aChannel[channel];
  std::lock_guard<std::recursive_mutex> lock(ch.m_Lock);
  if (!ch.m_pBuffer || Ended(channel)) return;
  ch.m_nLevel = level;
  ch.m_pBuffer->SetVolume(LevelVolume(level));
}

void EndFade(int channel) {
  if (channel == kChannelBgm) {
    g_nBgmMode = 0;
    g_szBgmName[0] = '\0';
  } else if (channel == kChannelEnv) {
    g_nEnvMode = 0;
    g_szEnvName[0] = '\0';
  } else if (channel == kChannelSe) {
    g_nSeMode = 0;
    g_szSeName[0] = '\0';
  }
  StopSound(channel);
  g_abFading[channel] = 0;
  ReleaseWait();
}

void StepFades(uint32_t now) {
  for (int i = 0; i < kSoundChannels; ++i) {
    if (g_abFading[i] != 1) continue;
    const int64_t t = now - g_adwFadeStart[i];
    const int64_t d = std::max(g_anFadeTime[i], 0);
    if (t >= d) {
      EndFade(i);
      continue;
    }
    const int64_t level = int64_t{g_anFadeDelta[i]} * t / d + KindLevel(i);
    ApplyLevel(i, static_cast<int>(std::clamp<int64_t>(level, 0, 100)));
  }
}

void Duck(bool voice) {
  for (int i : {kChannelBgm, kChannelEnv}) {
    const int s = KindLevel(i);
    if (voice && g_bVoiceDucking == 1) {
      const int target = 100 - (100 - s) / 4;
      if (target != g_Sound.m_aChannel[i].m_nLevel) ApplyLevel(i, target);
      s_abDucked[i] = true;
    } else if (g_bVoiceDucking == 1 || s_abDucked[i]) {
      if (g_abFading[i] != 1 && s != g_Sound.m_aChannel[i].m_nLevel && !Ended(i)) g_Sound.SetLevel(i, s);
      s_abDucked[i] = false;
    }
  }
}

}  // namespace

void StartFadeOut(int channel, int time) {
  g_anFadeDelta[channel] = 100 - KindLevel(channel);
  g_abFading[channel] = 1;
  g_anFadeTime[channel] = time > 0 ? time : kDefaultFadeTime;
  g_adwFadeStart[channel] = AppFrame().Now();
  g_nPending = PND_FADE;
}

void SoundFadeTick() {
  if (g_bFadeOn == 1) StepFades(AppFrame().Now());
  Duck(g_Sound.IsBusy(kChannelVoice));
}

bool AnyFadeRunning() {
  for (int fading : g_abFading)
    if (fading == 1) return true;
  return false;
}
