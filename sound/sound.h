// The sound manager and its 19 channels: 0 music, 1 ambience, 2 voice, 3 to 18
// the effect slots. The streaming itself is not built yet: every call below is
// answered as "sound is off", so the engine above runs without it.
#pragma once
#include <cstdint>

#include "platform/wintypes.h"

constexpr int kSoundChannels = 19;
constexpr int kChannelBgm = 0;
constexpr int kChannelEnv = 1;
constexpr int kChannelVoice = 2;
constexpr int kChannelSe = 3;

struct CSoundChannel {
  char m_szName[16] = {};  // the file playing; empty while idle
  int m_nLevel = 0;
};

class CSound {
 public:
  // 1 when sound can be played; 0 leaves it off for the run.
  int Init(HWND mainWindow);
  void Release();
  int Stop(int channel);
  CSoundChannel m_aChannel[kSoundChannels];
};

extern CSound g_Sound;
extern int g_bSoundEnabled;

// 1 when the sound was played or left out by the rules, 0 on error.
int PlayNamedSound(const char* kind, char* name, int mode, int slot);
void StopSound(int channel);
void StopAllEffects();
// The end of a sound, posted as WM_USER+1 with the channel number.
void OnSoundEnded(int channel);
// The per-tick work of fades and voice ducking.
void SoundFadeTick();
