// Stopping by channel with the voice and exclusive-effect rules, and the end
// of a sound: looping kinds start again (unless their source could not
// rewind), an exclusive effect releases the script.

#include "scenario/message/msg_system.h"
#include "scenario/script/sjis_chars.h"
#include "scenario/sound/play_by_kind.h"
#include "sound/sound.h"
#include "sound/sound_levels.h"

namespace {

bool IsChannel(int channel) { return channel >= 0 && channel < kSoundChannels; }

// The recorded name is copied first: playing records it again.
void Restart(const char* kind, const char* recorded, int mode) {
  char name[kSoundNameSize];
  SjisCopy(name, sizeof name, recorded);
  PlayNamedSound(kind, name, mode, 0);
}

}  // namespace

void StopSound(int channel) {
  if (!IsChannel(channel)) return;
  if (channel == kChannelVoice) {
    if (g_Sound.IsBusy(kChannelVoice)) g_Sound.m_aChannel[kChannelVoice].m_bEndPosted = 1;
  } else if (channel == kChannelSe && g_nSeMode == 3 && g_Sound.IsBusy(kChannelSe)) {
    ReleaseWait();
  }
  g_Sound.Stop(channel);
}

void StopAllEffects() {
  for (int channel = kChannelSe; channel < kSoundChannels; ++channel) StopSound(channel);
}

void OnSoundEnded(int channel) {
  if (!IsChannel(channel)) return;
  CSoundChannel& ch = g_Sound.m_aChannel[channel];
  if (ch.m_bEndPosted == 1) {
    g_Sound.Stop(channel);
    ch.m_bEndPosted = 0;
  }
  if (channel == kChannelSe && g_nSeMode == 3) {
    ReleaseWait();
    return;
  }
  // A loop whose source cannot rewind would only fail again, with its message.
  if (ch.m_bRewindFailed) return;
  if (channel == kChannelBgm && g_nBgmMode == 2) Restart("bgm", g_szBgmName, 0);
  if (channel == kChannelEnv && g_nEnvMode == 2) Restart("env", g_szEnvName, 0);
  if (channel == kChannelSe && g_nSeMode == 2) Restart("se", g_szSeName, 2);
}
