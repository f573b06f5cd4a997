// What the channels need of the layers above them: the mouth animation reset
// when a voice is stopped after its end, and the fade of a channel forgotten
// when it plays anew. The scenario layer fills g_SoundCalls in at start-up;
// an empty entry does nothing.
#pragma once

struct CSoundCalls {
  void (*ResetVoiceSyncFrames)() = nullptr;
  void (*ClearFade)(int channel) = nullptr;
};

extern CSoundCalls g_SoundCalls;

inline void SoundResetVoiceSync() {
  if (g_SoundCalls.ResetVoiceSyncFrames) g_SoundCalls.ResetVoiceSyncFrames();
}
inline void SoundClearFade(int channel) {
  if (g_SoundCalls.ClearFade) g_SoundCalls.ClearFade(channel);
}
